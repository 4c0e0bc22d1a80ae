#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The activity page's switch: tracking on with consent, off, paused, and its status.
void register_activity_runtime_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
