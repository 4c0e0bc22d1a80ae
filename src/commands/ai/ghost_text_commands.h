#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// suggest_ghost_text, accept_ghost_text, dismiss_ghost_text, is_ghost_text_active.
void register_ghost_text_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
