#pragma once

#include <string>
#include <string_view>

namespace tavrelo::variable::datetime {

// Translates a moment-style format ("dddd, D MMMM YYYY") into strftime specifiers
// ("%A, %-d %B %Y"). Text in "[...]" is copied without its brackets; other characters are copied
// unescaped, so a "%" written in the format reaches the formatter as a specifier.
std::string moment_to_strftime(std::string_view format);

}  // namespace tavrelo::variable::datetime
