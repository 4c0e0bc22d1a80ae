#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The activity dashboard's hidden contexts, pins, notification rules, history wipe and timesheet.
void register_activity_context_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
