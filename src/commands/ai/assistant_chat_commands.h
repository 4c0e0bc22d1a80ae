#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The assistant chat page's turns and its history, and the plain chat command.
void register_assistant_chat_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
