#pragma once

#include <cstddef>
#include <string_view>

namespace tavrelo::snippets {

// Calls `visit(code_point, bytes)` for each scalar value of valid UTF-8 text, with the bytes that
// encode it.
template <typename Visit>
void for_each_code_point(std::string_view text, Visit&& visit) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
      value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    visit(value, text.substr(at, length));
    at += length;
  }
}

}  // namespace tavrelo::snippets
