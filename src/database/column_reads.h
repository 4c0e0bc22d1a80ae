#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/connection.h"
#include "utils/result.h"

// Typed column reads that refuse a value of another storage type with the row readers' texts
// ("Invalid column type Null at index: 3, name: enabled").
namespace tavrelo::database {

// What a single-row read reports when there is no row.
inline constexpr std::string_view kQueryReturnedNoRows = "Query returned no rows";

Error invalid_column_type(const Statement& row, int column);

// TEXT only.
Result<std::string> read_text_column(const Statement& row, int column);
// TEXT, or NULL as none.
Result<std::optional<std::string>> read_optional_text_column(const Statement& row, int column);
// INTEGER only.
Result<std::int64_t> read_int64_column(const Statement& row, int column);
// INTEGER, or NULL as none.
Result<std::optional<std::int64_t>> read_optional_int64_column(const Statement& row, int column);
// REAL, or INTEGER widened to a double.
Result<double> read_real_column(const Statement& row, int column);
// INTEGER within the 32-bit range ("Integer N out of range at index: I" otherwise).
Result<std::int32_t> read_int32_column(const Statement& row, int column);

}  // namespace tavrelo::database
