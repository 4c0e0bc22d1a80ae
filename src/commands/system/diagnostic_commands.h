#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The installation's snapshot and the diagnostic bundle for the settings page.
void register_diagnostic_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
