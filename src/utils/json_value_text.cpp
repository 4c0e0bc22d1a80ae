#include "utils/json_value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace tavrelo::json {

namespace {

// Positional rendering of scientific digits d.ddd × 10^exponent.
std::string positional(std::string_view digits, int exponent) {
  const int integer_digits = exponent + 1;
  const int digit_count = static_cast<int>(digits.size());
  if (integer_digits <= 0) {
    return "0." + std::string(static_cast<std::size_t>(-integer_digits), '0') + std::string(digits);
  }
  if (integer_digits >= digit_count) {
    return std::string(digits) + std::string(static_cast<std::size_t>(integer_digits - digit_count), '0') +
           ".0";
  }
  return std::string(digits.substr(0, integer_digits)) + "." + std::string(digits.substr(integer_digits));
}

std::string unicode_escape(unsigned code_point) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\u{%x}", code_point);
  return buffer;
}

void append_escaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '"':
      out += "\\\"";
      return;
    case '\0':
      out += "\\0";
      return;
    default:
      break;
  }
  if (byte < 0x20 || byte == 0x7f) {
    out += unicode_escape(byte);
  } else {
    out += static_cast<char>(byte);
  }
}

}  // namespace

std::string float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  // Scientific form yields the shortest round-trip digits and the exponent separately.
  char buffer[64];
  const auto written =
      std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::scientific);
  std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));

  std::string sign;
  if (scientific.front() == '-') {
    sign = "-";
    scientific.remove_prefix(1);
  }
  const auto exponent_at = scientific.find('e');
  std::string_view exponent_text = scientific.substr(exponent_at + 1);
  if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  std::string digits;
  for (char c : scientific.substr(0, exponent_at)) {
    if (c != '.') digits += c;
  }
  return sign + positional(digits, exponent);
}

std::string quoted_text(std::string_view text) {
  std::string out = "\"";
  // C1 control characters are two bytes in UTF-8 (0xC2 0x80-0x9F) and are escaped as one.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        out += unicode_escape(next);
        ++i;
        continue;
      }
    }
    append_escaped(out, byte);
  }
  return out + "\"";
}

}  // namespace tavrelo::json
