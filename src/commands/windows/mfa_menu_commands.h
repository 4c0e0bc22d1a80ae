#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The vault pop-up's insertion of an account's code, or of its login when it has no code.
void register_mfa_menu_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
