#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The clipboard menu's copy and insert of a history entry.
void register_clipboard_menu_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
