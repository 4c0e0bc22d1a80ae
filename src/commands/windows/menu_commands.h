#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The pages' show and hide commands of the pop-ups that have them.
void register_menu_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
