#pragma once

#include <string_view>

#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

// True when `table` (one of the nine tables that have migrations) has a column named `column`.
// Any other table, or a failing query, gives false.
bool column_exists(Connection& connection, std::string_view table, std::string_view column);
bool table_exists(Connection& connection, std::string_view table);

// Not empty, and every character a Unicode letter or digit, or "_".
bool is_valid_column_name(std::string_view column);
// One of the twelve column definitions the migrations may add.
bool is_allowed_column_definition(std::string_view definition);

struct MigrationReport {
  int columns_added = 0;  // ALTER TABLE statements that succeeded
};

// Brings tables written by older versions up to the current columns. Runs in autocommit mode:
// columns added before a failure stay added.
Result<MigrationReport> run_column_migrations(Connection& connection);

}  // namespace tavrelo::database
