#pragma once

#include <string>
#include <string_view>
#include <vector>

// Unicode-aware word splitting for the worker's topic words and first-person test.
namespace tavrelo::activity {

// Full Unicode lower-casing (not bound to any locale).
std::string lower_case(std::string_view text);

// The non-empty runs of letters and digits of any script, in order.
std::vector<std::string> alphanumeric_words(std::string_view text);

// The non-empty runs of ASCII letters, in order.
std::vector<std::string_view> ascii_letter_words(std::string_view text);

}  // namespace tavrelo::activity
