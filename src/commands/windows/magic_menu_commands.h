#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The magic menu's insert and copy of a chosen snippet.
void register_magic_menu_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
