#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// `vault_secure_send_create` and `vault_secure_send_open`: passphrase-sealed files at a path the
// caller names. No page is granted them (the paths come only from the command line and native
// callers); they need neither the store nor an unlocked vault.
void register_secure_send_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
