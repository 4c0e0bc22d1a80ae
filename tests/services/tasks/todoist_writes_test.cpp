#include "services/tasks/todoist_writes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "fakes/fake_todoist.h"
#include "services/tasks/store/todoist_task_map.h"
#include "services/tasks/todoist_api_base.h"
#include "services/tasks/todoist_projects.h"
#include "support/runtime_steps.h"
#include "support/shared_sql.h"
#include "task_fixture.h"

namespace tavrelo::tasks::tests {
namespace {

using namespace std::chrono_literals;
using fakes::FakeJson;
using fakes::TodoistReply;
using tavrelo::testing::advance_and_run_due;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

constexpr std::string_view kWarning = "[WARN] [tavrelo_lib::services::todoist_service] ";

// The writes against the fake Todoist, on a runtime timed by the manual clock.
class TodoistWritesTest : public TaskStoreTest {
 protected:
  void SetUp() override {
    TaskStoreTest::SetUp();
    at("2025-03-05T10:00:00Z");
    ASSERT_TRUE(set_todoist_api_base(todoist_.api_base()).ok());
  }
  void TearDown() override { ASSERT_TRUE(set_todoist_api_base(kDefaultTodoistApiBase).ok()); }

  // The outcome a write reports once it is over.
  TodoistWriteDone reported() {
    return [this](const Status& outcome) { outcome_.set_value(outcome.ok() ? "ok" : outcome.error_text()); };
  }
  std::string outcome() {
    auto answer = outcome_.get_future();
    EXPECT_EQ(answer.wait_for(10s), std::future_status::ready);
    return answer.valid() && answer.wait_for(0s) == std::future_status::ready ? answer.get() : "(no outcome)";
  }
  // Lets the first attempt end; its retry, if any, is then waiting on the clock.
  void first_attempt_over() { runtime_.wait_idle(); }
  void advance(Clock::Duration by) { advance_and_run_due(*clock_, runtime_, by); }

  static PushedTask task_to_push() {
    return {"l1", "Beli susu", std::nullopt, std::nullopt, "2025-03-06", 2};
  }

  fakes::FakeTodoist todoist_;
  runtime::Runtime runtime_{2, 2, clock_};
  std::promise<std::string> outcome_;
};

TEST_F(TodoistWritesTest, APushCreatesTheTaskAndLinksIt) {
  push_todoist_task(runtime_, "tok-123", task_to_push(), reported());
  EXPECT_EQ(outcome(), "ok");
  ASSERT_EQ(todoist_.requests().size(), 1u);
  const auto request = todoist_.requests()[0];
  EXPECT_EQ(request.method + " " + request.path, "POST /api/v1/tasks");
  EXPECT_EQ(request.header("authorization"), "Bearer tok-123");
  EXPECT_EQ(request.header("content-type"), "application/json");
  EXPECT_EQ(request.body, R"({"content":"Beli susu","due_date":"2025-03-06","priority":3})");
  EXPECT_EQ(get_mapped_todoist_id("l1"), "t1");
}

TEST_F(TodoistWritesTest, AnUnreadablePushReplyLinksNothingAndIsLogged) {
  todoist_.queue_reply("POST", "/tasks", {201, R"({"content":"x"})", {}});
  ::testing::internal::CaptureStderr();
  push_todoist_task(runtime_, "tok", task_to_push(), reported());
  const std::string outcome_text = outcome();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(outcome_text,
              ::testing::StartsWith("Failed to parse Todoist task response: missing field `id`"));
  EXPECT_THAT(logged,
              HasSubstr(std::string(kWarning) + "[Todoist] Failed to push new task l1: " + outcome_text));
  EXPECT_EQ(get_mapped_todoist_id("l1"), std::nullopt);
}

TEST_F(TodoistWritesTest, A503WaitsWhatRetryAfterAsksUpToAMinuteThenGivesUp) {
  todoist_.queue_reply("POST", "/tasks/99/close", {503, "busy", "120"});
  todoist_.queue_reply("POST", "/tasks/99/close", {503, "still busy", std::nullopt});
  close_todoist_task(runtime_, "tok", "99", "l1", reported());
  first_attempt_over();
  advance(59s);
  EXPECT_EQ(todoist_.request_lines().size(), 1u);
  advance(1s);
  EXPECT_EQ(outcome(), "Todoist API error 503: still busy");
  EXPECT_THAT(todoist_.request_lines(), ElementsAre("POST /tasks/99/close", "POST /tasks/99/close"));
}

TEST_F(TodoistWritesTest, A429WaitsForADateSoonAheadElseHalfASecond) {
  struct Case {
    const char* retry_after;
    Clock::Duration waited;
  };
  for (const Case& c :
       {Case{"Wed, 05 Mar 2025 10:00:30 GMT", 30s}, Case{"Wed, 05 Mar 2025 10:05:00 GMT", 500ms},
        Case{"Wed, 05 Mar 2025 09:59:00 GMT", 500ms}}) {
    at("2025-03-05T10:00:00Z");
    todoist_.reset();
    outcome_ = {};
    todoist_.queue_reply("DELETE", "/tasks/7", {429, "", c.retry_after});
    delete_todoist_task(runtime_, "tok", "7", "l1", reported());
    first_attempt_over();
    advance(c.waited - 1ms);
    EXPECT_EQ(todoist_.request_lines().size(), 1u) << c.retry_after;
    advance(1ms);
    EXPECT_EQ(outcome(), "ok") << c.retry_after;
  }
}

TEST_F(TodoistWritesTest, A400IsNotRetried) {
  todoist_.queue_reply("POST", "/tasks", {400, "bad due date", std::nullopt});
  push_todoist_task(runtime_, "tok", task_to_push(), reported());
  EXPECT_EQ(outcome(), "Todoist API error 400: bad due date");
  EXPECT_EQ(todoist_.request_lines().size(), 1u);
}

TEST_F(TodoistWritesTest, ADeleteRemovesTheLinkOnlyWhenTodoistDeleted) {
  ASSERT_TRUE(store_todoist_mapping("l1", "41").ok());
  ASSERT_TRUE(store_todoist_mapping("l2", "42").ok());
  todoist_.queue_reply("DELETE", "/tasks/42", {404, "", std::nullopt});
  delete_todoist_task(runtime_, "tok", "41", "l1", reported());
  EXPECT_EQ(outcome(), "ok");
  outcome_ = {};
  delete_todoist_task(runtime_, "tok", "42", "l2", reported());
  EXPECT_EQ(outcome(), "Not Found: the requested task or resource does not exist.");
  outcome_ = {};
  close_todoist_task(runtime_, "tok", "42", "l2", reported());
  EXPECT_EQ(outcome(), "ok");
  EXPECT_EQ(get_mapped_todoist_id("l1"), std::nullopt);
  EXPECT_EQ(get_mapped_todoist_id("l2"), "42");
}

TEST_F(TodoistWritesTest, TwoTransportFailuresLogOneWarning) {
  std::string closed_base;
  {
    fakes::FakeTodoist gone;
    closed_base = gone.api_base();
  }
  ASSERT_TRUE(set_todoist_api_base(closed_base).ok());
  ::testing::internal::CaptureStderr();
  delete_todoist_task(runtime_, "tok", "7", "l1", reported());
  first_attempt_over();
  advance(500ms);
  const std::string outcome_text = outcome();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(outcome_text,
              ::testing::StartsWith("Network error deleting Todoist task: error sending request for url"));
  const std::string warning =
      std::string(kWarning) + "[Todoist] Failed to delete task l1: " + outcome_text + "\n";
  EXPECT_EQ(logged, warning);
  EXPECT_THAT(logged, ::testing::Not(HasSubstr("tok")));
}

TEST_F(TodoistWritesTest, ProjectsComeAsAListOrUnderResults) {
  const char* projects = R"([{"id":"p1","name":"Inbox","color":"grey","order":1},{"id":"p2","name":"Work"}])";
  std::vector<std::string> answers;
  for (const std::string& body :
       {std::string(projects), R"({"results":)" + std::string(projects) + "}", std::string("{}"),
        std::string(R"({"results":[{"id":1,"name":"x"}]})"), std::string("nope")}) {
    todoist_.queue_reply("GET", "/projects", {200, body, std::nullopt});
    auto fetched = fetch_todoist_projects("tok");
    answers.push_back(fetched ? json::write_value(*fetched).dump() : fetched.error_text());
  }
  const std::string listed =
      R"([{"id":"p1","name":"Inbox","color":"grey"},{"id":"p2","name":"Work","color":null}])";
  EXPECT_EQ(answers[0], listed);
  EXPECT_EQ(answers[1], listed);
  EXPECT_EQ(answers[2], "[]");
  EXPECT_THAT(answers[3],
              ::testing::StartsWith("Failed to deserialize Todoist projects: invalid type: integer `1`"));
  EXPECT_THAT(answers[4], ::testing::StartsWith("Failed to parse Todoist projects response: "));

  todoist_.queue_reply("GET", "/projects", {401, "", std::nullopt});
  EXPECT_EQ(fetch_todoist_projects("tok").error_text(), "Unauthorized: API token is invalid or missing.");
  EXPECT_EQ(todoist_.requests().back().header("authorization"), "Bearer tok");
}

}  // namespace
}  // namespace tavrelo::tasks::tests
