#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "utils/result.h"

// The master PIN at rest: a random salt and the PBKDF2 verifier of the PIN, each as standard base64
// in its own preference. The PIN itself is never stored. Errors come back as their bare texts.
namespace tavrelo::mfa {

inline constexpr std::string_view kPinSaltKey = "vault_pin_v1_salt";
inline constexpr std::string_view kPinVerifierKey = "vault_pin_v1_verifier";
inline constexpr std::string_view kPinNotConfigured = "Vault PIN is not configured";

// Both rows exist, whatever they hold.
Result<bool> is_vault_pin_configured();

// The decoded bytes of one of the two rows: "Vault PIN is not configured" when it is missing,
// "Invalid vault PIN metadata: " and the decoder's message when it is not canonical base64.
Result<std::vector<std::uint8_t>> load_pin_metadata(std::string_view key);

// What a PIN is checked against: the salt (any length) and a 32-byte verifier.
struct PinMetadata {
  std::vector<std::uint8_t> salt;
  std::vector<std::uint8_t> verifier;
};

// The salt, then the verifier; "Invalid vault PIN metadata length" for a verifier of another size.
Result<PinMetadata> load_pin_check_metadata();
// Derives the candidate's verifier (slow) and compares it in constant time.
bool pin_matches(std::string_view pin, const PinMetadata& metadata);
// Both steps, without the unlock limiter: only for checks that the limiter already admitted.
Result<bool> verify_vault_pin(std::string_view pin);

// A fresh 32-byte salt and the new PIN's verifier, written together in one transaction: a failure
// leaves the previous PIN in force and returns the database's text.
Status store_vault_pin(std::string_view pin);

}  // namespace tavrelo::mfa
