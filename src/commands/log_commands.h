#pragma once

#include "commands/registry.h"

namespace tavrelo::commands {

// The pages' own lines in the program's log.
void register_log_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
