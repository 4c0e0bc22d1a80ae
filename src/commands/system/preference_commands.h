#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// `get_preference` and `set_preference`: the pages' generic access to the settings.
void register_preference_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
