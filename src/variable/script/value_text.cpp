#include "variable/script/value_text.h"

#include <charconv>
#include <cmath>

#include "variable/script/utf8.h"

namespace tavrelo::variable::script {

namespace {

constexpr double kLargestPlainFloat = 1e19;
constexpr double kSmallestPlainFloat = 1e-16;

std::string shortest(double number, std::chars_format format) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number, format);
  return error == std::errc{} ? std::string(buffer, end) : std::string();
}

// "1.5e+20" -> "1.5e20", "1e-07" -> "1e-7".
std::string tidy_exponent(std::string text) {
  const auto e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  const bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return mantissa + "e" + (negative ? "-" : "") + exponent;
}

void append_escaped(std::string& out, char32_t c, char32_t quote) {
  switch (c) {
    case U'\n': out += "\\n"; return;
    case U'\t': out += "\\t"; return;
    case U'\r': out += "\\r"; return;
    case U'\\': out += "\\\\"; return;
    case U'\0': out += "\\0"; return;
    default: break;
  }
  if (c == quote) {
    out += '\\';
    utf8::append(out, c);
  } else if (c < 0x20 || c == 0x7F) {
    char buffer[16];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned>(c), 16);
    out += "\\u{" + std::string(buffer, end) + "}";
  } else {
    utf8::append(out, c);
  }
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  std::size_t offset = 0;
  while (offset < text.size()) {
    if (const auto c = utf8::decode(text, offset)) {
      append_escaped(out, *c, U'"');
    } else {
      out += text[offset++];
    }
  }
  return out + "\"";
}

std::string range_text(const Range& range) {
  std::string text = std::to_string(range.start) + (range.inclusive ? "..=" : "..") + std::to_string(range.end);
  if (range.step != 1) text += " step " + std::to_string(range.step);
  return text;
}

std::string array_text(const Array& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += to_debug(items[i]);
  }
  return out + "]";
}

std::string map_text(const Map& entries) {
  std::string out = "#{";
  bool first = true;
  for (const auto& [key, item] : entries) {
    if (!first) out += ", ";
    first = false;
    out += quoted(key) + ": " + to_debug(item);
  }
  return out + "}";
}

}  // namespace

std::string format_float(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
  const double magnitude = std::fabs(number);
  if (magnitude == 0.0) return std::signbit(number) ? "-0.0" : "0.0";
  if (magnitude >= kLargestPlainFloat || magnitude < kSmallestPlainFloat) {
    return tidy_exponent(shortest(number, std::chars_format::scientific));
  }
  std::string text = shortest(number, std::chars_format::fixed);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string to_display(const Value& value) {
  switch (value.type()) {
    case ValueType::Unit: return "";
    case ValueType::Bool: return value.as_bool() ? "true" : "false";
    case ValueType::Int: return std::to_string(value.as_int());
    case ValueType::Float: return format_float(value.as_float());
    case ValueType::Char: return utf8::encode(value.as_char());
    case ValueType::String: return value.as_string();
    case ValueType::Array: return array_text(value.as_array());
    case ValueType::Map: return map_text(value.as_map());
    case ValueType::Range: return range_text(value.as_range());
    case ValueType::FnPtr: return "Fn(" + value.as_fn_ptr().name + ")";
  }
  return "";
}

std::string to_debug(const Value& value) {
  switch (value.type()) {
    case ValueType::Unit: return "()";
    case ValueType::String: return quoted(value.as_string());
    case ValueType::Char: {
      std::string out = "'";
      append_escaped(out, value.as_char(), U'\'');
      return out + "'";
    }
    default: return to_display(value);
  }
}

}  // namespace tavrelo::variable::script
