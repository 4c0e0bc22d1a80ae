#include "database/history/usage_messages.h"

#include <algorithm>
#include <limits>

namespace tavrelo::database {

std::int32_t count_unicode_scalars(std::string_view text) {
  const auto count = std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return static_cast<std::int32_t>(std::min<std::ptrdiff_t>(count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace tavrelo::database
