#pragma once

#include <cstddef>
#include <functional>
#include <span>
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

struct AliasCode {
  std::size_t alias_index = 0;  // which of the aliases gave the code
  std::string code;
};

// One scan of the typed trigger: the guard, then each alias in order until one gives a code. The
// rate limit is asked once, at the first alias that names an account, so a scan that finds none
// (a partly typed alias) spends no admission. A locked vault is refused before anything is read.
// Fails with the last alias's failure when none gives a code.
Result<AliasCode> generate_mfa_code_for_first_alias(std::span<const std::string> aliases);

// The pages' and the pop-up menu's path: the menu's guard, no lookup. Without a database the code
// is still given, without the bookkeeping rows.
Result<std::string> generate_mfa_code_for_uuid(std::string_view uuid);

// The same, with the code handed to `deliver` before the use is counted: a failed delivery counts
// nothing and its failure is returned.
Result<std::string> deliver_mfa_code_for_uuid(std::string_view uuid,
                                              const std::function<Status(const std::string& code)>& deliver);

}  // namespace tavrelo::mfa
