#pragma once

#include <string_view>

#include "mfa/accounts/mfa_account_summary.h"
#include "utils/result.h"

namespace tavrelo::mfa {

// A new one-time-password account from an otpauth link, under the first free alias derived from
// its issuer or account. The link is checked in full before the vault's lock is, and nothing is
// stored when any step fails. Announces nothing.
Result<MfaAccountSummary> import_otpauth_uri(std::string_view uri);

}  // namespace tavrelo::mfa
