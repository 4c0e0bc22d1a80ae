#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The speech and read-aloud statistics and the personalisation report.
void register_speech_statistics_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
