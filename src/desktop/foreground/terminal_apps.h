#pragma once

#include <string_view>

namespace tavrelo::services {

// Whether an executable name (e.g. "WindowsTerminal.exe") belongs to a terminal or shell: its
// Unicode lower-case form holds a known terminal's name that no letter joins on either side,
// except that "terminal" may end a longer word.
bool is_terminal_app(std::string_view exe_name);

}  // namespace tavrelo::services
