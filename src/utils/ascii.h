#pragma once

#include <string>
#include <string_view>

// Case mapping of the ASCII letters only: keywords, hosts, schemes, units and tags compare this way,
// whatever the process locale; other bytes (UTF-8 included) stay as they are.
namespace tavrelo::ascii {

constexpr char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string lower(std::string_view text);
std::string upper(std::string_view text);

// The text without blanks, tabs, line feeds, vertical tabs, form feeds and carriage returns at either end.
std::string_view trim(std::string_view text);

}  // namespace tavrelo::ascii
