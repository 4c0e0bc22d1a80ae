#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// take_pending_ai_prompt. (is_journal_generating is the journal commands'; speech_append_audio_samples
// is the speech recording commands'.)
void register_ai_inline_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
