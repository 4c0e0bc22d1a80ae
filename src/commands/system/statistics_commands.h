#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The statistics commands: ledger aggregates, the gamification state and achievement progress,
// UI analytics events, usage queries (the heatmap answered inline) and task productivity.
void register_statistics_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
