#include "mfa/accounts/vault_payload.h"

namespace tavrelo::mfa {

std::string payload_json_text(const VaultSecretPayload& payload) {
  return json::to_text(json::write_value(payload));
}

Result<VaultSecretPayload> parse_payload_json(std::string_view text) {
  return json::read_text<VaultSecretPayload>(text);
}

}  // namespace tavrelo::mfa
