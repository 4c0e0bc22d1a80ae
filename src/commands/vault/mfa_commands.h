#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The one-time-password accounts and codes, and the vault's statistics.
void register_mfa_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
