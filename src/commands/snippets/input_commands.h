#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The four commands of the input form window; they answer from the process-wide session store.
void register_input_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
