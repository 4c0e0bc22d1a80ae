#include "services/diagnostics/database_health.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "database/shared_connection.h"

namespace tavrelo::diagnostics {

namespace {

bool integrity_ok(database::Connection& connection) {
  auto statement = connection.prepare("PRAGMA integrity_check");
  if (!statement) return true;
  auto row = statement->step();
  if (!row || !*row) return true;
  std::string first = statement->column_text(0);
  std::transform(first.begin(), first.end(), first.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return first == "ok";
}

std::uint64_t count_rows(database::Connection& connection, std::string_view sql) {
  auto statement = connection.prepare(sql);
  if (!statement) return 0;
  auto row = statement->step();
  if (!row || !*row) return 0;
  return static_cast<std::uint64_t>(std::max<std::int64_t>(statement->column_int64(0), 0));
}

}  // namespace

DatabaseHealth check_database(database::Connection& connection) {
  DatabaseHealth health;
  health.healthy = integrity_ok(connection);
  health.snippets = count_rows(connection, "SELECT COUNT(*) FROM snippets WHERE is_deleted = 0");
  health.clipboard = count_rows(connection, "SELECT COUNT(*) FROM clipboard_history");
  return health;
}

DatabaseHealth check_shared_database() {
  auto checked = database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<DatabaseHealth> { return check_database(connection); });
  return checked ? *checked : DatabaseHealth{};
}

}  // namespace tavrelo::diagnostics
