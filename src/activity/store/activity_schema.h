#pragma once

#include <string_view>

#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::activity {

// The activity database's twelve tables, one column per line.
std::string_view activity_schema_script();

// Creates missing tables, then adds to older files every column the script has and they lack, with
// the script's own definition (one the library refuses to add is left out).
Status init_activity_schema(database::Connection& connection);

}  // namespace tavrelo::activity
