#pragma once

#include <string_view>

namespace tavrelo {

inline constexpr std::string_view kVersion = "0.1.0";

}  // namespace tavrelo
