#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The clipboard history's page, search, export and edit commands, and typing a text into the
// focused application.
void register_clipboard_history_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
