#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The activity page's day: top contexts, input density, context switches, journal and evidence.
void register_activity_dashboard_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
