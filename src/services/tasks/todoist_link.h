#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utils/json_record.h"
#include "utils/result.h"

// The state of the Todoist link as the pages see it, and the settings that make it. The token
// itself never leaves here: the pages get its mask only.
namespace tavrelo::tasks {

inline constexpr std::string_view kNoTokenSaved = "No token saved. Enter your Todoist API token first.";

struct TodoistSyncStatus {
  bool is_connected = false;
  bool has_token = false;
  std::optional<std::string> last_synced_at;
  std::optional<std::string> error;
  bool auto_sync_on_complete = false;
  bool auto_push_new = false;

  bool operator==(const TodoistSyncStatus&) const = default;
};

// From saved state only, without any request: connected exactly when a token is saved.
TodoistSyncStatus build_todoist_sync_status();

// The time of the last import; none when missing or unreadable.
std::optional<std::string> read_todoist_last_synced_at();

// Asks Todoist for the projects. Success reports the current time, which is not stored; a failure
// reports its text with the stored time.
TodoistSyncStatus test_todoist_connection();

// Stores the token trimmed of white space; a blank one deletes it (a disconnect).
Status save_todoist_token(std::string_view token);

// "***..." and the last four characters, "****" for a token shorter than five; none without one.
std::optional<std::string> masked_todoist_token();
std::string mask_todoist_token(std::string_view token);

// Writes both switches as "true" or "false"; a failing first write leaves the second unwritten.
Status set_todoist_sync_prefs(bool auto_sync_on_complete, bool auto_push_new);

}  // namespace tavrelo::tasks

namespace tavrelo::json {

template <>
struct RecordTraits<tasks::TodoistSyncStatus> {
  using R = tasks::TodoistSyncStatus;
  static constexpr std::string_view name = "TodoistSyncStatus";
  static auto fields() {
    return std::make_tuple(field("isConnected", &R::is_connected), field("hasToken", &R::has_token),
                           field("lastSyncedAt", &R::last_synced_at), field("error", &R::error),
                           field("autoSyncOnComplete", &R::auto_sync_on_complete),
                           field("autoPushNew", &R::auto_push_new));
  }
};

}  // namespace tavrelo::json
