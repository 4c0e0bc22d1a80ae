#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

namespace tavrelo {

// Standard base64 (RFC 4648 alphabet) with padding.
std::string base64_encode(std::span<const std::uint8_t> bytes);
std::string base64_encode(std::string_view bytes);

// Decodes standard padded base64, canonical only: no white space, padding exactly as the
// encoder writes it, unused bits of the last symbol zero. Failures read "Invalid symbol 33,
// offset 4.", "Invalid input length.", "Invalid padding" or "Invalid last symbol 66, offset 3.".
Result<std::vector<std::uint8_t>> base64_decode(std::string_view text);

// The URL-safe alphabet ('-' and '_') without padding, as used in tokens; decoding also takes
// the padded form.
std::string base64url_encode(std::span<const std::uint8_t> bytes);
Result<std::vector<std::uint8_t>> base64url_decode(std::string_view text);

}  // namespace tavrelo
