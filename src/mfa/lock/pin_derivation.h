#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The master PIN's verifier: PBKDF2 with HMAC-SHA256, one 32-byte block. Deriving it takes the
// better part of a second on purpose; no lock may be held meanwhile.
namespace tavrelo::mfa {

inline constexpr int kPinIterations = 600'000;
using PinVerifier = std::array<std::uint8_t, 32>;

PinVerifier pbkdf2_hmac_sha256(std::string_view password, std::span<const std::uint8_t> salt,
                               int iterations = kPinIterations);

// Examines every byte whatever the contents; different lengths compare unequal.
bool verifiers_equal(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace tavrelo::mfa
