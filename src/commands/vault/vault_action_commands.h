#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// An account's credentials put to use: autofill into the window the user came from, and the
// password copied to the clipboard for a while.
void register_vault_action_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
