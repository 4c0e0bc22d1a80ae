#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

// Producing an account's current one-time code as a use: guard, the process-wide rate limit, the
// secret, the code, then the bookkeeping (usage count, one analytics row, the list cache dropped,
// "mfa-accounts-updated"). The connection's lock is never held while a secret is opened.
namespace tavrelo::mfa {

// The typed trigger's path: needs the unlocked vault; the account is found by alias ignoring
// ASCII case ("No MFA account with alias '<alias>'" otherwise).
Result<std::string> generate_mfa_code_for_alias(std::string_view alias);

// The pages' and the pop-up menu's path: the menu's guard, no lookup. Without a database the code
// is still given, without the bookkeeping rows.
Result<std::string> generate_mfa_code_for_uuid(std::string_view uuid);

}  // namespace tavrelo::mfa
