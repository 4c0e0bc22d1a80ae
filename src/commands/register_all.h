#pragma once

// Room src/commands: the command router and the handlers. Includes only lower rooms (docs/ARCHITECTURE.md).

#include "commands/router/registry.h"

namespace tavrelo::commands {

// Gives each built area's handlers to the registry; a command no area registers answers that it
// is not available in this build.
void register_all(CommandRegistry& registry);

}  // namespace tavrelo::commands
