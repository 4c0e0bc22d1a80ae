#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lan_transfer/crypto/lan_identity.h"
#include "utils/result.h"

// The identity at rest: the secret as 64 lower-case hexadecimal digits in the preference
// `lan_crypto_secret` (which the preference store keeps protected), written once when the
// identity is first created.
namespace tavrelo::lan_transfer {

inline constexpr std::string_view kLanSecretPreference = "lan_crypto_secret";

// "Odd number of digits", "Invalid character 'g' at position 5", or a refusal of a secret that is
// not 32 bytes long.
Result<X25519Key> decode_secret_hex(std::string_view text);

// Loads the stored secret, or creates and stores a new one, and puts the identity into the slot.
// Answers the public key text.
Result<std::string> load_or_create_lan_identity();

// At start-up: fills the slot from a stored secret, so that syncs work before discovery is
// started again. Never creates one; answers whether an identity was loaded.
Result<bool> load_stored_lan_identity();

}  // namespace tavrelo::lan_transfer
