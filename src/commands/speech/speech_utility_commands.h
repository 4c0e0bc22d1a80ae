#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// What the speech pages need around a voice session: inserting an answer into the application
// the user came from, placing the speech overlay, releasing stuck modifier keys, unloading a
// local model, and the user's consent to microphone use.
void register_speech_utility_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
