#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The retention period, purging on demand, and the recordings folder.
void register_speech_retention_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
