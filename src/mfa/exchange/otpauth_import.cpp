#include "mfa/exchange/otpauth_import.h"

#include "mfa/accounts/mfa_account_store.h"
#include "mfa/exchange/otpauth_uri.h"
#include "mfa/exchange/unique_mfa_alias.h"

namespace tavrelo::mfa {

Result<MfaAccountSummary> import_otpauth_uri(std::string_view uri) {
  TAVRELO_ASSIGN_OR_RETURN(OtpauthAccount account, parse_otpauth_uri(uri));
  MfaAddRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.alias, resolve_unique_mfa_alias(otpauth_base_alias(account)));
  request.issuer = std::move(account.issuer);
  request.account_name = std::move(account.account_name);
  request.secret_key = std::move(account.secret);
  return add_mfa_account(request);
}

}  // namespace tavrelo::mfa
