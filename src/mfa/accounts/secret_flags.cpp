#include "mfa/accounts/secret_flags.h"

#include "mfa/accounts/secret_entries.h"

namespace tavrelo::mfa {

SecretFlags read_secret_flags(std::string_view uuid) {
  const auto payload = payload_result_ok(load_vault_payload(uuid));
  const bool secret = has_totp_secret(uuid);
  if (!payload) return {false, false, secret};
  return {true, payload->password.has_value(), secret || payload->totp_secret.has_value()};
}

}  // namespace tavrelo::mfa
