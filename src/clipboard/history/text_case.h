#pragma once

#include <string>
#include <string_view>

namespace tavrelo::clipboard {

// Full Unicode lower-casing, independent of the user's locale.
std::string unicode_lower(std::string_view text);

}  // namespace tavrelo::clipboard
