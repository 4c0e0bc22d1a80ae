#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The vault page's accounts: add, update, trash, restore, purge, the lists and the menu state.
void register_vault_account_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
