#include "clipboard/history/history_reads.h"

#include "database/shared_connection.h"

namespace tavrelo::clipboard {

Result<ClipboardSignal> get_clipboard_signal() {
  return database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<ClipboardSignal> {
        TAVRELO_ASSIGN_OR_RETURN(
            auto statement,
            connection.prepare("SELECT COALESCE(MAX(id), 0), COUNT(*) FROM clipboard_history"));
        TAVRELO_TRY(statement.step());
        return ClipboardSignal{statement.column_int64(0), statement.column_int64(1)};
      });
}

Result<std::optional<std::string>> get_clipboard_image(std::int64_t id) {
  return database::shared_connection().with_connection(
      [id](database::Connection& connection) -> Result<std::optional<std::string>> {
        TAVRELO_ASSIGN_OR_RETURN(
            auto statement, connection.prepare("SELECT image_data FROM clipboard_history WHERE id = ?1"));
        TAVRELO_TRY(statement.bind_int64(1, id));
        TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
        if (!has_row) return std::optional<std::string>{};
        return statement.column_optional_text(0);
      });
}

}  // namespace tavrelo::clipboard
