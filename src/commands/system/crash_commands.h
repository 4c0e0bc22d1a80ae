#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The crash log, its pending report and the user's consent to send it, for the settings page.
void register_crash_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
