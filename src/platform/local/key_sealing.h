#pragma once

#include <cstddef>
#include <span>

#include "platform/types.h"
#include "utils/result.h"

// The cipher of the user's data protection: AES-256-GCM under a 32-byte key. A blob is
// nonce (12 bytes) || ciphertext || tag (16 bytes).
namespace tavrelo::platform::local {

inline constexpr std::size_t kProtectionKeySize = 32;

// A fresh random key.
Bytes new_protection_key();

Result<Bytes> seal_with_key(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain);
// Fails for a blob that was altered or sealed under another key.
Result<Bytes> open_with_key(std::span<const std::uint8_t> key, std::span<const std::uint8_t> blob);

}  // namespace tavrelo::platform::local
