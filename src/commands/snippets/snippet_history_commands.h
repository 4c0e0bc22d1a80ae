#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// get_snippet_history, delete_snippet_history_entry and clear_snippet_history.
void register_snippet_history_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
