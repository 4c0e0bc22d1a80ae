#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// chat_with_companion, the session list under both its names, a session's history, clearing,
// pruning and exporting sessions.
void register_companion_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
