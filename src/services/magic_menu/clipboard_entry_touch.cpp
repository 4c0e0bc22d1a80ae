#include "services/magic_menu/clipboard_entry_touch.h"

#include "clipboard/history/history_changes.h"
#include "database/shared_connection.h"
#include "utils/rfc3339.h"

namespace tavrelo::magic_menu {

Status touch_clipboard_entry(std::int64_t id, const Clock& clock) {
  const std::string now = format_rfc3339(clock.now());
  TAVRELO_TRY(database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        auto update, connection.prepare("UPDATE clipboard_history SET created_at = ?1 WHERE id = ?2"));
    TAVRELO_TRY(update.bind_text(1, now));
    TAVRELO_TRY(update.bind_int64(2, id));
    return update.run();
  }));
  // The time orders every cached page.
  clipboard::announce_history_change();
  return {};
}

}  // namespace tavrelo::magic_menu
