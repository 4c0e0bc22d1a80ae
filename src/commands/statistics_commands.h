#pragma once

#include "commands/registry.h"

namespace tavrelo::commands {

// The statistics commands answered inline: the activity heatmap.
void register_statistics_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
