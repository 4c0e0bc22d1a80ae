#pragma once

#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::statistics {

// Reads every row of `statement` with `read_row(Statement&) -> Status`; the first failing step or
// row ends the read with its error.
template <typename ReadRow>
Status for_each_row(database::Statement& statement, ReadRow read_row) {
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) return {};
    TAVRELO_TRY(read_row(statement));
  }
}

}  // namespace tavrelo::statistics
