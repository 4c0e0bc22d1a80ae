#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::mfa {

// Under one hold of the shared connection: `base`, then `base` followed by 2, 3, 4 … (no
// separator), the first that no account (trashed ones included, any letter case) holds. A later
// insert can still race with another writer; the table's UNIQUE constraint refuses the loser.
Result<std::string> resolve_unique_mfa_alias(std::string_view base);

}  // namespace tavrelo::mfa
