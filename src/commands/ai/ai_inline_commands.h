#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// take_pending_ai_prompt. (speech_append_audio_samples and is_journal_generating join once the
// speech recorder and the journal run own their state.)
void register_ai_inline_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
