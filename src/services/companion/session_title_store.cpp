#include "services/companion/session_title_store.h"

#include "database/shared_connection.h"
#include "services/companion/companion_store.h"
#include "services/companion/session_title.h"

namespace tavrelo::companion {

using database::Connection;
using database::Statement;

Result<std::optional<StoredTitle>> read_session_title(std::string_view session_id) {
  return database::shared_connection().with_connection(
      [&](Connection& connection) -> Result<std::optional<StoredTitle>> {
        TAVRELO_ASSIGN_OR_RETURN(
            Statement statement,
            connection.prepare("SELECT title, user_message_count FROM companion_sessions WHERE session_id = ?1"));
        TAVRELO_TRY(statement.bind_text(1, session_id));
        TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
        if (!has_row) return std::optional<StoredTitle>{};
        return std::optional<StoredTitle>(StoredTitle{statement.column_text(0), statement.column_int64(1)});
      });
}

Status store_session_title(std::string_view session_id, std::string_view title) {
  const auto cleaned = clean_session_title(title);
  if (!cleaned) return {};
  const std::string now = companion_timestamp(process_clock().now());
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(Statement update,
                             connection.prepare("UPDATE companion_sessions SET title = ?1, title_updated_at = ?3, "
                                                "updated_at = ?3 WHERE session_id = ?2"));
    TAVRELO_TRY(update.bind_text(1, *cleaned));
    TAVRELO_TRY(update.bind_text(2, session_id));
    TAVRELO_TRY(update.bind_text(3, now));
    TAVRELO_TRY(update.run());
    if (connection.changes() > 0) return {};
    TAVRELO_ASSIGN_OR_RETURN(Statement insert,
                             connection.prepare("INSERT INTO companion_sessions (session_id, title, created_at, "
                                                "updated_at, title_updated_at, user_message_count) VALUES (?1, ?2, "
                                                "?3, ?3, ?3, 0)"));
    TAVRELO_TRY(insert.bind_text(1, session_id));
    TAVRELO_TRY(insert.bind_text(2, *cleaned));
    TAVRELO_TRY(insert.bind_text(3, now));
    return insert.run();
  });
}

}  // namespace tavrelo::companion
