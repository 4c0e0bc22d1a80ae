#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

// Every row of a prepared, bound statement, each read by `read_row(const Statement&) ->
// Result<Row>`; the first failing step or row fails the whole read.
template <typename ReadRow>
auto read_all_rows(Statement& statement, ReadRow read_row)
    -> Result<std::vector<std::remove_cvref_t<decltype(*read_row(statement))>>> {
  using Row = std::remove_cvref_t<decltype(*read_row(statement))>;
  std::vector<Row> rows;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
    if (!has_row) return rows;
    TAVRELO_ASSIGN_OR_RETURN(Row row, read_row(statement));
    rows.push_back(std::move(row));
  }
}

// The integer a one-value query gives, or `fallback` when it fails, gives no row or no integer.
std::int64_t single_integer_or(Connection& connection, std::string_view sql, std::int64_t fallback);

}  // namespace tavrelo::database
