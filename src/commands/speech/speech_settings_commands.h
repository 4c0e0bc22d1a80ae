#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// Reading and saving the speech settings record, and the learning switch.
void register_speech_settings_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
