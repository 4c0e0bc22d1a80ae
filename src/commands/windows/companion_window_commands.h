#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The companion pages' window commands: show or close one of the three companion windows, slide
// the floating icon along the screen edge, and bring up the companion settings in the main window.
void register_companion_window_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
