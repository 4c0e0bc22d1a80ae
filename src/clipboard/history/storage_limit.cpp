#include "clipboard/history/storage_limit.h"

#include <string>

#include "clipboard/history/history_changes.h"
#include "database/shared_connection.h"

namespace tavrelo::clipboard {

namespace {

// A failed count is taken as nothing to delete.
std::int64_t excess_entries(database::Connection& connection, std::int64_t limit) {
  auto statement =
      connection.prepare("SELECT MAX(0, COUNT(*) - ?1) FROM clipboard_history WHERE is_favorite = 0");
  if (!statement || !statement->bind_int64(1, limit) || !statement->step().value_or(false)) return 0;
  return statement->column_int64(0);
}

}  // namespace

Result<std::int64_t> enforce_clipboard_storage_limit(std::int64_t limit) {
  if (limit < 0) return Error(std::string(kNegativeStorageLimit));
  TAVRELO_ASSIGN_OR_RETURN(
      const std::int64_t excess,
      database::shared_connection().with_connection(
          [limit](database::Connection& connection) -> Result<std::int64_t> {
            const std::int64_t excess = excess_entries(connection, limit);
            if (excess == 0) return excess;
            TAVRELO_ASSIGN_OR_RETURN(
                auto statement,
                connection.prepare("DELETE FROM clipboard_history WHERE id IN (SELECT id FROM "
                                   "clipboard_history WHERE is_favorite = 0 ORDER BY created_at ASC, "
                                   "id ASC LIMIT ?1)"));
            TAVRELO_TRY(statement.bind_int64(1, excess));
            TAVRELO_TRY(statement.run());
            return excess;
          }));
  if (excess > 0) announce_history_change();
  return excess;
}

}  // namespace tavrelo::clipboard
