#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The vault lock: the master PIN, unlocking and locking, biometric unlock, the idle clock.
void register_vault_lock_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
