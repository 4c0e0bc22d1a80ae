#include "clipboard/history/retention_setting.h"

#include "clipboard/history/history_changes.h"
#include "clipboard/history/retention.h"
#include "utils/clock.h"

namespace tavrelo::clipboard {

database::PreferenceChangeHooks retention_change_hooks() {
  database::PreferenceChangeHooks hooks;
  hooks.apply_clipboard_retention = [](database::Connection& connection, std::string_view value) {
    return apply_clipboard_retention(connection, value, process_clock().now());
  };
  hooks.clipboard_entries_expired = announce_history_change;
  return hooks;
}

}  // namespace tavrelo::clipboard
