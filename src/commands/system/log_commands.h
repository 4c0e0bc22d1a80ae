#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// Reading, filtering and clearing the program's log, its level, the pages' own lines and the logs folder.
void register_log_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
