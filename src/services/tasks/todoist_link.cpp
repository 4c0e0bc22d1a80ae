#include "services/tasks/todoist_link.h"

#include "database/preference_store.h"
#include "services/tasks/todoist_projects.h"
#include "services/tasks/todoist_switches.h"
#include "services/tasks/todoist_sync.h"
#include "services/tasks/todoist_token.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::tasks {

namespace {

constexpr std::string_view kTokenKey = "todoist_api_token";
constexpr std::size_t kShownTokenChars = 4;

TodoistSyncStatus with_switches(TodoistSyncStatus status) {
  status.auto_sync_on_complete = is_todoist_auto_sync_on_complete();
  status.auto_push_new = is_todoist_auto_push_new();
  return status;
}

const char* switch_text(bool on) {
  return on ? "true" : "false";
}

}  // namespace

std::optional<std::string> read_todoist_last_synced_at() {
  return database::preference_or_none(kLastSyncedAtKey);
}

TodoistSyncStatus build_todoist_sync_status() {
  const bool has_token = get_todoist_token().has_value();
  return with_switches(
      {.is_connected = has_token, .has_token = has_token, .last_synced_at = read_todoist_last_synced_at()});
}

TodoistSyncStatus test_todoist_connection() {
  const auto token = get_todoist_token();
  if (!token) return with_switches({.error = std::string(kNoTokenSaved)});
  auto projects = fetch_todoist_projects(*token);
  if (!projects)
    return with_switches(
        {.has_token = true, .last_synced_at = read_todoist_last_synced_at(), .error = projects.error_text()});
  return with_switches({.is_connected = true, .has_token = true, .last_synced_at = now_rfc3339()});
}

Status save_todoist_token(std::string_view token) {
  const std::string_view trimmed = utf8::trim_white_space(token);
  if (trimmed.empty()) return database::delete_preference(kTokenKey);
  return database::write_preference(kTokenKey, trimmed);
}

std::string mask_todoist_token(std::string_view token) {
  const std::size_t chars = utf8::count_chars(token);
  if (chars <= kShownTokenChars) return "****";
  return "***..." + std::string(token.substr(utf8::first_chars(token, chars - kShownTokenChars).size()));
}

std::optional<std::string> masked_todoist_token() {
  const auto token = get_todoist_token();
  if (!token) return std::nullopt;
  return mask_todoist_token(*token);
}

Status set_todoist_sync_prefs(bool auto_sync_on_complete, bool auto_push_new) {
  TAVRELO_TRY(
      database::write_preference("todoist_auto_sync_on_complete", switch_text(auto_sync_on_complete)));
  return database::write_preference("todoist_auto_push_new", switch_text(auto_push_new));
}

}  // namespace tavrelo::tasks
