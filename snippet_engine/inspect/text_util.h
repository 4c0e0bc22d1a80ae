#pragma once

#include <string>
#include <string_view>

namespace tavrelo::inspect {

// Without leading and trailing Unicode white space (UTF-8 text).
std::string_view trim_unicode(std::string_view text);

// Every occurrence of `from` (non-empty) replaced by `to`, left to right.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// "\|" is how a literal "|" is written inside a variable.
inline std::string unescape_pipes(std::string_view text) { return replace_all(text, "\\|", "|"); }

}  // namespace tavrelo::inspect
