#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The pages' eviction-safety reports and the diagnostics tail of the pop-up windows; they reach
// the windows through the installed window services.
void register_eviction_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
