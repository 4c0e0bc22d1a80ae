#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// `vault_generate_password`: passwords, passphrases and PINs for the vault page, no unlock needed.
void register_password_generator_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
