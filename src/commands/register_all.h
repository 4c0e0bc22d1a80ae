#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// Gives each built area's handlers to the registry; a command no area registers answers that it
// is not available in this build.
void register_all(CommandRegistry& registry);

}  // namespace tavrelo::commands
