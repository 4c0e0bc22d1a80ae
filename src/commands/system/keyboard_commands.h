#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The expansion switch, the notification switch and the shortcut check of the pages.
void register_keyboard_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
