#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The built-in voice: speaking and synthesising a text, pausing, resuming and stopping what it
// plays, its status, the choice of model and language, and starting the reader.
void register_speech_read_aloud_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
