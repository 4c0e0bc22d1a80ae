#pragma once

#include <string>
#include <string_view>

// Conversions between the encodings the platform meets: UTF-8 in the program, UTF-16 in native
// text, code points in the simulated text boxes. Invalid input becomes U+FFFD.
namespace tavrelo::platform {

std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);
std::u32string utf8_to_utf32(std::string_view text);
std::string utf32_to_utf8(std::u32string_view text);
std::u16string utf32_to_utf16(std::u32string_view text);

inline bool is_high_surrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool is_low_surrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
inline char32_t combine_surrogates(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

}  // namespace tavrelo::platform
