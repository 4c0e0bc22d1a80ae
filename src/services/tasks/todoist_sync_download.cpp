#include "services/tasks/todoist_sync_download.h"

#include "services/tasks/todoist_client.h"
#include "utils/ascii.h"
#include "utils/form_encoding.h"
#include "utils/http_client.h"
#include "utils/json_reader.h"

namespace tavrelo::tasks {

namespace {

constexpr std::string_view kNetworkError = "Network error fetching Todoist tasks: ";
constexpr std::string_view kFirstCursor = "*";

const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

bool is_true(const Json* value) {
  return value && value->is_boolean() && value->get<bool>();
}

struct SyncPage {
  std::string next_cursor;
  bool full_sync = false;
};

Result<Json> request_page(std::string_view token, const std::string& cursor) {
  auto request = build_todoist_request("POST", "/sync", token);
  if (!request) return Error(std::string(kNetworkError) + request.error_text());
  request->headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
  request->body = form_encode({{"sync_token", cursor}, {"resource_types", R"(["items"])"}});
  auto reply = http::send(*request);
  if (!reply) return Error(std::string(kNetworkError) + reply.error_text());
  if (reply->status != 200) return Error(todoist_status_error(reply->status, reply->body));
  auto body = json::parse(reply->body);
  if (!body) return Error("Failed to parse Todoist tasks response: " + body.error_text());
  return body;
}

// Appends the page's live items; an unreadable one marks the download incomplete.
SyncPage take_page(const Json& reply, TodoistDownload& download) {
  SyncPage page;
  const Json* cursor = member(reply, "sync_token");
  page.next_cursor = cursor && cursor->is_string() ? cursor->get<std::string>() : std::string(kFirstCursor);
  page.full_sync = is_true(member(reply, "full_sync"));
  const Json* items = member(reply, "items");
  if (!items || !items->is_array()) return page;
  for (const Json& element : *items) {
    if (is_true(member(element, "is_deleted"))) continue;
    auto task = json::read_value<TodoistTask>(element);
    if (task)
      download.items.push_back(std::move(*task));
    else
      download.complete = false;
  }
  return page;
}

}  // namespace

Result<TodoistDownload> download_todoist_items(std::string_view token) {
  TodoistDownload download;
  std::string cursor(kFirstCursor);
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const Json reply, request_page(token, cursor));
    SyncPage page = take_page(reply, download);
    if (page.full_sync || page.next_cursor == cursor || page.next_cursor == kFirstCursor) return download;
    if (download.items.size() > kTodoistDownloadItemLimit) {
      download.complete = false;
      return download;
    }
    cursor = std::move(page.next_cursor);
  }
}

std::optional<std::string> todoist_recurrence_from_due(const std::optional<TodoistDue>& due) {
  if (!due || !due->is_recurring.value_or(false)) return std::nullopt;
  if (!due->string) return "daily";
  // The words looked for are ASCII, so ASCII lower-casing finds the same ones.
  const std::string words = ascii::lower(*due->string);
  const auto has = [&words](std::string_view part) { return words.find(part) != std::string::npos; };
  if ((has("week") && has("2")) || has("biweek")) return "biweekly";
  if (has("week")) return "weekly";
  if (has("month")) return "monthly";
  if (has("year")) return "yearly";
  return "daily";
}

}  // namespace tavrelo::tasks
