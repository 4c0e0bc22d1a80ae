#include "services/tasks/todoist_productivity.h"

#include <algorithm>
#include <chrono>

#include "services/tasks/todoist_api_base.h"
#include "services/tasks/todoist_token.h"
#include "utils/http_client.h"
#include "utils/http_status_text.h"
#include "utils/json_reader.h"

namespace tavrelo::tasks {

namespace {

constexpr std::chrono::seconds kTodoistTimeout{15};
constexpr std::string_view kSyncBody = R"({"sync_token":"*","resource_types":["user","stats"]})";

// Visible ASCII and blanks only: a token that could end the header line is never sent.
bool is_header_value(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte != 0x7f);
  });
}

}  // namespace

Result<TodoistSyncResponse> fetch_todoist_sync_stats() {
  const auto token = get_todoist_token();
  if (!token) return Error(std::string(kNoTodoistToken));
  if (!is_header_value(*token)) return Error("Failed to fetch Todoist stats: failed to parse header value");

  http::Request request;
  request.method = "POST";
  request.url = todoist_api_base() + "/sync";
  request.headers = {{"Authorization", "Bearer " + *token, true}, {"Content-Type", "application/json"}};
  request.body = std::string(kSyncBody);
  request.total_timeout = kTodoistTimeout;

  auto response = http::send(request);
  if (!response) return Error("Failed to fetch Todoist stats: " + response.error_text());
  if (response->status < 200 || response->status > 299)
    return Error("Todoist API error " + http::describe_status(response->status) + ": " + response->body);
  auto decoded = json::read_text<TodoistSyncResponse>(response->body);
  if (!decoded) return Error("JSON parse error: " + decoded.error_text());
  return decoded;
}

}  // namespace tavrelo::tasks
