#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// Dictation, translation and a spoken question run on text the speech page already holds,
// without a voice session.
void register_speech_processing_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
