#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::host {

// A fresh secret from the system's CSPRNG: 32 random bytes as 64 lower-case hex digits, so it
// can travel in a URL query or a header without escaping.
Result<std::string> generate_secure_token();

// Compares two secrets in time that does not depend on where they differ.
bool secure_tokens_equal(std::string_view a, std::string_view b);

}  // namespace tavrelo::host
