#pragma once

#include <string>

#include "database/connection.h"

// The user's corrections of earlier journals, fed back into every later journal prompt.
namespace tavrelo::activity {

// The prompt block of the 10 newest corrections, newest first, or empty when there are none or
// they cannot be read.
std::string corrections_block(database::Connection& connection);

}  // namespace tavrelo::activity
