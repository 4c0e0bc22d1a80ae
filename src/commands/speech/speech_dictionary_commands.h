#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The dictionary page's list, additions, approvals and deletions.
void register_speech_dictionary_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
