#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

// The newest lines of the diagnostics file, read across the rotated file and the current one.
namespace tavrelo::magic_menu {

inline constexpr std::size_t kDefaultDiagnosticsTailLines = 200;

// The last `max_lines` lines (0 counts as 1; none gives 200) in file order, joined by "\n" with
// none after the last; a carriage return before a line feed is dropped. No folder or no file
// gives "". A file that cannot be read, or is not UTF-8, fails with "Failed to read {path}: {error}".
Result<std::string> read_diagnostics_tail(std::optional<std::uint64_t> max_lines);

// The last `count` lines of `text`, oldest first: split at line feeds, "\r\n" ends a line as "\n"
// does, and a final line feed adds no empty line.
std::vector<std::string_view> last_lines(std::string_view text, std::size_t count);

}  // namespace tavrelo::magic_menu
