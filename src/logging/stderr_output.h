#pragma once

#include <string_view>

namespace tavrelo::log {

// Writes `text` to standard error in one call, so concurrent reports do not interleave mid-line.
void write_to_stderr(std::string_view text) noexcept;

}  // namespace tavrelo::log
