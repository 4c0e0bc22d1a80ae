#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// Editing a clipboard history entry in the user's editor.
void register_clipboard_editor_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
