#include "database/row_reads.h"

#include "database/column_reads.h"

namespace tavrelo::database {

std::int64_t single_integer_or(Connection& connection, std::string_view sql, std::int64_t fallback) {
  auto statement = connection.prepare(sql);
  if (!statement) return fallback;
  auto has_row = statement->step();
  if (!has_row || !*has_row) return fallback;
  return read_int64_column(*statement, 0).value_or(fallback);
}

}  // namespace tavrelo::database
