#pragma once

#include <string>
#include <string_view>

namespace tavrelo {

// HMAC-SHA256 of `message` under `key` (both taken as bytes) as 64 lower-case hexadecimal digits.
std::string hmac_sha256_hex(std::string_view key, std::string_view message);

}  // namespace tavrelo
