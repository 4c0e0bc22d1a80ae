#include "services/tasks/todoist_productivity.h"

#include "services/tasks/todoist_client.h"
#include "services/tasks/todoist_token.h"
#include "utils/http_client.h"
#include "utils/http_status_text.h"
#include "utils/json_reader.h"

namespace tavrelo::tasks {

namespace {

constexpr std::string_view kSyncBody = R"({"sync_token":"*","resource_types":["user","stats"]})";

}  // namespace

Result<TodoistSyncResponse> fetch_todoist_sync_stats() {
  const auto token = get_todoist_token();
  if (!token) return Error(std::string(kNoTodoistToken));
  auto request = build_todoist_request("POST", "/sync", *token);
  if (!request) return Error("Failed to fetch Todoist stats: " + request.error_text());
  request->headers.push_back({"Content-Type", "application/json"});
  request->body = std::string(kSyncBody);

  auto response = http::send(*request);
  if (!response) return Error("Failed to fetch Todoist stats: " + response.error_text());
  if (response->status < 200 || response->status > 299)
    return Error("Todoist API error " + http::describe_status(response->status) + ": " + response->body);
  auto decoded = json::read_text<TodoistSyncResponse>(response->body);
  if (!decoded) return Error("JSON parse error: " + decoded.error_text());
  return decoded;
}

}  // namespace tavrelo::tasks
