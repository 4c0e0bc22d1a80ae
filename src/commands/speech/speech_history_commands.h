#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The speech page's history: pages of it, bookmarks and deletions.
void register_speech_history_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
