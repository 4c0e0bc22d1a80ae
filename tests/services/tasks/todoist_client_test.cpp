#include "services/tasks/todoist_client.h"

#include <gtest/gtest.h>

#include "services/tasks/todoist_api_base.h"
#include "services/tasks/todoist_records.h"
#include "utils/rfc3339.h"

namespace tavrelo::tasks::tests {
namespace {

using std::chrono::seconds;

TEST(TodoistClient, StatusErrorTexts) {
  const std::pair<long, const char*> cases[] = {
      {401, "Unauthorized: API token is invalid or missing."},
      {403, "Forbidden: you do not have permission for this action."},
      {404, "Not Found: the requested task or resource does not exist."},
      {410, "Gone: this Todoist endpoint is deprecated. Check for API updates."},
      {429, "Rate limit exceeded (HTTP 429). Please wait before retrying."},
      {503, "Todoist API error 503: busy"},
      {400, "Todoist API error 400: busy"},
  };
  for (const auto& [status, text] : cases) EXPECT_EQ(todoist_status_error(status, "busy"), text) << status;
}

TEST(TodoistClient, RetryAfterGivesSecondsUpToAMinuteOrADateSoonAhead) {
  const auto now = parse_rfc3339("2025-03-05T10:00:00Z").value();
  const std::pair<std::optional<std::string_view>, std::optional<seconds>> cases[] = {
      {std::nullopt, std::nullopt},
      {"5", seconds(5)},
      {" 0 ", seconds(0)},
      {"120", seconds(60)},
      {"99999999999999999999999", std::nullopt},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"Wed, 05 Mar 2025 10:00:30 GMT", seconds(30)},
      {"5 Mar 2025 17:01:00 +0700", seconds(60)},
      {"Wed, 05 Mar 2025 10:01:01 GMT", std::nullopt},  // 61 s ahead
      {"Wed, 05 Mar 2025 10:05:00 GMT", std::nullopt},
      {"Wed, 05 Mar 2025 09:59:00 GMT", std::nullopt},  // in the past
      {"Wed, 05 Mar 2025 10:00:00 GMT", std::nullopt},
      {"soon", std::nullopt},
      {"5\x01", std::nullopt},
      {"\xC3\xA9", std::nullopt},
  };
  for (const auto& [header, wait] : cases)
    EXPECT_EQ(parse_retry_after(header, now), wait) << header.value_or("(none)");
}

TEST(TodoistClient, RequestsCarryTheBearerTokenHiddenAndA15SecondLimit) {
  ASSERT_TRUE(set_todoist_api_base("http://127.0.0.1:9/api/v1/").ok());
  auto request = build_todoist_request("DELETE", "/tasks/" + todoist_path_segment("a/../b?c"), "tok");
  ASSERT_TRUE(set_todoist_api_base(kDefaultTodoistApiBase).ok());
  ASSERT_TRUE(request.ok());
  EXPECT_EQ(request->method, "DELETE");
  EXPECT_EQ(request->url, "http://127.0.0.1:9/api/v1/tasks/a%2F..%2Fb%3Fc");
  ASSERT_EQ(request->headers.size(), 1u);
  EXPECT_EQ(request->headers[0].name, "Authorization");
  EXPECT_EQ(request->headers[0].value, "Bearer tok");
  EXPECT_TRUE(request->headers[0].sensitive);
  EXPECT_EQ(request->total_timeout, std::chrono::seconds(15));

  EXPECT_EQ(build_todoist_request("GET", "/projects", "tok\r\nX-Evil: 1").error_text(),
            "failed to parse header value");
}

TEST(TodoistRecords, PrioritiesRunTheOtherWayRound) {
  const std::pair<std::int64_t, std::int64_t> pushed[] = {{1, 4}, {2, 3}, {3, 2}, {4, 1},
                                                          {7, 1}, {0, 1}, {-3, 1}};
  for (const auto& [local, todoist] : pushed) EXPECT_EQ(todoist_priority_of(local), todoist) << local;
  const std::pair<std::int64_t, std::int64_t> imported[] = {{4, 1}, {3, 2}, {2, 3}, {1, 4}, {0, 4}, {9, 1}};
  for (const auto& [todoist, local] : imported) EXPECT_EQ(local_priority_of(todoist), local) << todoist;
}

TEST(TodoistRecords, ThePushBodyKeepsItsKeyOrderAndLeavesEmptyFieldsOut) {
  EXPECT_EQ(
      create_task_payload({"l1", "Beli susu", "2 liter", "p9", "2025-03-06", 1}).dump(),
      R"({"content":"Beli susu","description":"2 liter","project_id":"p9","due_date":"2025-03-06","priority":4})");
  EXPECT_EQ(create_task_payload({"l1", "Beli susu", std::nullopt, "", std::nullopt, 0}).dump(),
            R"({"content":"Beli susu","priority":1})");
}

}  // namespace
}  // namespace tavrelo::tasks::tests
