#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The read-aloud voices: listing the presets and custom voices, cloning and deleting a voice.
void register_speech_voice_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
