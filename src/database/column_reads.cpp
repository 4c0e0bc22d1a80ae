#include "database/column_reads.h"

#include <sqlite3.h>

#include <limits>
#include <string_view>

namespace tavrelo::database {

namespace {

std::string_view storage_type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      return "Null";
  }
}

}  // namespace

Error invalid_column_type(const Statement& row, int column) {
  return Error("Invalid column type " + std::string(storage_type_name(row.column_type(column))) +
               " at index: " + std::to_string(column) + ", name: " + row.column_name(column));
}

Result<std::string> read_text_column(const Statement& row, int column) {
  if (row.column_type(column) != SQLITE_TEXT) return invalid_column_type(row, column);
  return row.column_text(column);
}

Result<std::optional<std::string>> read_optional_text_column(const Statement& row, int column) {
  if (row.column_type(column) == SQLITE_NULL) return std::optional<std::string>{};
  TAVRELO_ASSIGN_OR_RETURN(std::string text, read_text_column(row, column));
  return std::optional<std::string>(std::move(text));
}

Result<std::int64_t> read_int64_column(const Statement& row, int column) {
  if (row.column_type(column) != SQLITE_INTEGER) return invalid_column_type(row, column);
  return row.column_int64(column);
}

Result<std::optional<std::int64_t>> read_optional_int64_column(const Statement& row, int column) {
  if (row.column_type(column) == SQLITE_NULL) return std::optional<std::int64_t>{};
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t value, read_int64_column(row, column));
  return std::optional<std::int64_t>(value);
}

Result<double> read_real_column(const Statement& row, int column) {
  const int type = row.column_type(column);
  if (type == SQLITE_FLOAT) return row.column_double(column);
  if (type == SQLITE_INTEGER) return static_cast<double>(row.column_int64(column));
  return invalid_column_type(row, column);
}

Result<std::int32_t> read_int32_column(const Statement& row, int column) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t value, read_int64_column(row, column));
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return Error("Integer " + std::to_string(value) + " out of range at index: " + std::to_string(column));
  return static_cast<std::int32_t>(value);
}

}  // namespace tavrelo::database
