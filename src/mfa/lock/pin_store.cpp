#include "mfa/lock/pin_store.h"

#include <array>
#include <string>

#include "database/connection.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "mfa/lock/pin_derivation.h"
#include "utils/base64.h"
#include "utils/random.h"

namespace tavrelo::mfa {

namespace {

constexpr std::size_t kSaltBytes = 32;

Result<bool> preference_exists(std::string_view key) {
  TAVRELO_ASSIGN_OR_RETURN(const database::PreferenceValue value, database::read_preference(key));
  return value.has_value();
}

}  // namespace

Result<bool> is_vault_pin_configured() {
  TAVRELO_ASSIGN_OR_RETURN(const bool salt, preference_exists(kPinSaltKey));
  if (!salt) return false;
  return preference_exists(kPinVerifierKey);
}

Result<std::vector<std::uint8_t>> load_pin_metadata(std::string_view key) {
  TAVRELO_ASSIGN_OR_RETURN(const database::PreferenceValue value, database::read_preference(key));
  if (!value) return Error(std::string(kPinNotConfigured));
  auto bytes = base64_decode(*value);
  if (!bytes) return Error("Invalid vault PIN metadata: " + bytes.error_text());
  return bytes;
}

Result<PinMetadata> load_pin_check_metadata() {
  PinMetadata metadata;
  TAVRELO_ASSIGN_OR_RETURN(metadata.salt, load_pin_metadata(kPinSaltKey));
  TAVRELO_ASSIGN_OR_RETURN(metadata.verifier, load_pin_metadata(kPinVerifierKey));
  if (metadata.verifier.size() != PinVerifier{}.size()) return Error("Invalid vault PIN metadata length");
  return metadata;
}

bool pin_matches(std::string_view pin, const PinMetadata& metadata) {
  return verifiers_equal(pbkdf2_hmac_sha256(pin, metadata.salt), metadata.verifier);
}

Result<bool> verify_vault_pin(std::string_view pin) {
  TAVRELO_ASSIGN_OR_RETURN(const PinMetadata metadata, load_pin_check_metadata());
  return pin_matches(pin, metadata);
}

Status store_vault_pin(std::string_view pin) {
  std::array<std::uint8_t, kSaltBytes> salt{};
  fill_secure_random(salt);
  const PinVerifier verifier = pbkdf2_hmac_sha256(pin, salt);
  const std::string salt_text = base64_encode(salt);
  const std::string verifier_text = base64_encode(verifier);
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    return database::in_transaction(connection, [&]() -> Status {
      TAVRELO_TRY(database::write_preference(connection, kPinSaltKey, salt_text));
      return database::write_preference(connection, kPinVerifierKey, verifier_text);
    });
  });
}

}  // namespace tavrelo::mfa
