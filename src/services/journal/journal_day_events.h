#pragma once

#include <string>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"

namespace tavrelo::journal {

// The prompt lines of the events created in [start, end), oldest first (ties: the later insert
// first). A row whose start time cannot be read is left out; a failing query gives none.
std::vector<std::string> read_day_event_lines(database::Connection& connection, Clock::WallTime start,
                                              Clock::WallTime end);

}  // namespace tavrelo::journal
