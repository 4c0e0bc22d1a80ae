#pragma once

#include <string>
#include <string_view>

// Character classes and case mapping for the string functions. The case tables cover the
// Latin, Greek and Cyrillic alphabets; other scripts keep their characters unchanged.
namespace tavrelo::variable::script {

bool is_whitespace(char32_t character);
char32_t to_upper(char32_t character);
char32_t to_lower(char32_t character);

std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

// The text without white space at either end.
std::string_view trim(std::string_view text);

}  // namespace tavrelo::variable::script
