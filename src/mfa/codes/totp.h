#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

// One-time codes: HMAC-SHA-1, 6 digits, 30-second steps from the Unix epoch, the same for every
// account.
namespace tavrelo::mfa {

inline constexpr std::int64_t kTotpPeriodSeconds = 30;

// Upper-cases the whole text (full Unicode case mapping), drops every U+0020, reads base32
// (RFC 4648 alphabet) up to the first "=" and drops leftover bits. Any other character, or a text
// that yields no byte, fails with kUnsupportedTotpSecret.
Result<std::vector<std::uint8_t>> decode_base32_secret(std::string_view secret);

// RFC 4226: the 6-digit code of `counter` under `key`, with leading zeros.
std::string hotp(std::span<const std::uint8_t> key, std::uint64_t counter);

// The code of the 30-second step holding `unix_seconds` (times before 1970 count as 0).
Result<std::string> totp_code_at(std::string_view secret, std::int64_t unix_seconds);
// The code of the process clock's current step; only a secret that does not decode fails.
Result<std::string> generate_totp_code(std::string_view secret);

// Seconds until the next step: 30 in a step's first second, 1 in its last.
std::int64_t totp_remaining_seconds(std::int64_t unix_seconds);

// The process clock's Unix time in whole seconds, 0 before 1970.
std::int64_t current_unix_seconds();

}  // namespace tavrelo::mfa
