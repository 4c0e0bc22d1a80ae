#pragma once

#include <string>
#include <string_view>

#include "database/connection.h"
#include "utils/result.h"

// The user's corrections of earlier journals, fed back into every later journal prompt.
namespace tavrelo::activity {

// The prompt block of the 10 newest corrections, newest first, or empty when there are none or
// they cannot be read.
std::string corrections_block(database::Connection& connection);

struct UserCorrection {
  std::string journal_id;  // not checked against the journals
  std::string correction_type;
  std::string old_value;
  std::string new_value;
};

// Stores one correction made at `created_at` (RFC 3339); the database's message on failure.
Status store_user_correction(database::Connection& connection, const UserCorrection& correction,
                             std::string_view created_at);

}  // namespace tavrelo::activity
