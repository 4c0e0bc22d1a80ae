#include "database/early_preferences.h"

#include "database/connection.h"

namespace tavrelo::database {

namespace {

Result<Connection> open_early_connection(const std::filesystem::path& database_path,
                                         std::chrono::milliseconds busy_timeout) {
  TAVRELO_ASSIGN_OR_RETURN(Connection connection, Connection::open(database_path.string()));
  (void)connection.set_busy_timeout(busy_timeout);
  TAVRELO_TRY(connection.execute("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY, value TEXT)"));
  return connection;
}

}  // namespace

Result<std::optional<std::string>> read_early_preference(const std::filesystem::path& database_path,
                                                          std::string_view key,
                                                          std::chrono::milliseconds busy_timeout) {
  TAVRELO_ASSIGN_OR_RETURN(Connection connection, open_early_connection(database_path, busy_timeout));
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare("SELECT value FROM preferences WHERE key = ?1"));
  TAVRELO_TRY(statement.bind_text(1, key));
  TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
  if (!has_row) return std::optional<std::string>{};
  return std::optional<std::string>(statement.column_text(0));
}

Status write_early_preference(const std::filesystem::path& database_path, std::string_view key,
                              std::string_view value, std::chrono::milliseconds busy_timeout) {
  TAVRELO_ASSIGN_OR_RETURN(Connection connection, open_early_connection(database_path, busy_timeout));
  TAVRELO_ASSIGN_OR_RETURN(auto statement,
                           connection.prepare("INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)"));
  TAVRELO_TRY(statement.bind_text(1, key));
  TAVRELO_TRY(statement.bind_text(2, value));
  return statement.run();
}

}  // namespace tavrelo::database
