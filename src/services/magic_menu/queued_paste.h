#pragma once

#include "utils/result.h"

namespace tavrelo::magic_menu {

// One paste-queue step into the window the program's menus were opened over: the command and the
// paste-queue shortcut take the same road. Fails with kWindowsUnavailable while no window side runs.
Result<bool> paste_next_into_previous_window();

}  // namespace tavrelo::magic_menu
