#pragma once

#include "utils/result.h"

namespace tavrelo::database {

// Deletes every snippet, group and chat message in one transaction: a failure leaves all three
// tables as they were. Preferences, the clipboard history and every other table are kept.
Status delete_user_data();

}  // namespace tavrelo::database
