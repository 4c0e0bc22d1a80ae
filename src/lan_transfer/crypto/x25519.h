#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "utils/result.h"

// X25519 key agreement (RFC 7748) on raw 32-byte keys.
namespace tavrelo::lan_transfer {

using X25519Key = std::array<std::uint8_t, 32>;

// A key whose agreement yields all zero bytes is a small-order point: anyone could compute that
// "shared" key, so it is refused.
inline constexpr std::string_view kInvalidPeerPublicKey = "Invalid peer public key";

// The public key of a secret (scalar clamped as RFC 7748 says, times the base point 9).
Result<X25519Key> x25519_public_key(const X25519Key& secret);

// X25519(secret, peer public key); "Invalid peer public key" when the result is all zero.
Result<X25519Key> x25519_agree(const X25519Key& secret, const X25519Key& peer_public_key);

}  // namespace tavrelo::lan_transfer
