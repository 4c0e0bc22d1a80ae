#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The speech overlay's intake: its live transcript and sample batches, the recorder's start and
// stop, the recording state and the microphone list.
void register_speech_recording_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
