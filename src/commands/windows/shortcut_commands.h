#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// Re-registers the program's global shortcuts from the stored preferences and snippets.
void register_shortcut_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
