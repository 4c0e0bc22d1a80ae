#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// Reading a QR code out of a picture, and a new one-time-password account from an otpauth link.
void register_mfa_import_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
