#pragma once

#include <memory>

#include "commands/router/registry.h"
#include "platform/window_manager.h"

namespace tavrelo::commands {

// The windows the account matcher asks about the application in front. Connected once at
// start-up; until then the matcher sees no application and no title.
void set_vault_matcher_windows(std::shared_ptr<platform::WindowManager> windows);

// The vault's exchange with the outside: the CSV and JSON export, the password-manager CSV import
// and the accounts that fit the window in front.
void register_vault_exchange_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
