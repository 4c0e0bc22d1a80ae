#pragma once

#include <cstdint>

#include "database/connection.h"

namespace tavrelo::diagnostics {

struct DatabaseHealth {
  bool healthy = true;
  std::uint64_t snippets = 0;   // not marked deleted
  std::uint64_t clipboard = 0;  // history rows
};

// The integrity check and both counts on `connection`. Only a check that runs and does not
// answer "ok" makes it unhealthy; a count that fails reads 0.
DatabaseHealth check_database(database::Connection& connection);

// The same on the shared connection, all three under one hold of its lock; before the storage
// is initialised: healthy with no rows.
DatabaseHealth check_shared_database();

}  // namespace tavrelo::diagnostics
