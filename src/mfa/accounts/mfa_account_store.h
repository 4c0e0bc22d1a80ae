#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "mfa/accounts/mfa_account_summary.h"
#include "utils/json_record.h"
#include "utils/result.h"

// The one-time-password accounts: an account holding just a TOTP secret, and the list of every
// account outside the trash that the menus, the pages and the assistant read (kept 600 s in the
// account list cache). Each needs the unlocked vault; none announces anything.
namespace tavrelo::mfa {

struct MfaAddRequest {
  std::string alias;
  std::optional<std::string> issuer;
  std::string account_name;
  std::string secret_key;  // base32, stored exactly as given
};

// Newest first. A locked vault never returns the cached list.
Result<MfaAccountList> load_mfa_account_summaries();

// Checks that the secret gives a code, that no account (trashed ones included) has the alias in
// any ASCII case, writes the secret, then the row (the secret is emptied again when the row fails).
Result<MfaAccountSummary> add_mfa_account(const MfaAddRequest& request);

// Renames the account; an alias held by another account outside the trash is refused.
Status update_mfa_alias(std::string_view uuid, std::string_view new_alias);

// Deletes the row first, then empties both secret entries.
Status delete_mfa_account(std::string_view uuid);

}  // namespace tavrelo::mfa

namespace tavrelo::json {

template <>
struct RecordTraits<mfa::MfaAddRequest> {
  using R = mfa::MfaAddRequest;
  static constexpr std::string_view name = "MfaAddRequest";
  static auto fields() {
    return std::make_tuple(field("alias", &R::alias), field("issuer", &R::issuer),
                           field("account_name", &R::account_name), field("secret_key", &R::secret_key));
  }
};

}  // namespace tavrelo::json
