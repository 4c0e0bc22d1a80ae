#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::variable {

// Replaces every occurrence of `needle` (not empty); the inserted text is not searched again.
void replace_every(std::string& text, std::string_view needle, std::string_view replacement);

// A variable written as `prefix` + BODY + "}" whose braces balance inside BODY.
struct BracedVariable {
  std::size_t start;  // of the prefix
  std::size_t end;    // one past the closing "}"
  std::string_view body;
};

// The first `prefix` at or after `from` (`start`, npos when none) and, when its braces close
// before the text ends, the variable it opens.
struct BracedSearch {
  std::size_t start = std::string_view::npos;
  std::optional<BracedVariable> variable;
};
BracedSearch find_braced_variable(std::string_view text, std::string_view prefix, std::size_t from);

}  // namespace tavrelo::variable
