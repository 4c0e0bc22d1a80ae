#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// Sending a clipboard entry to the configured peer device and taking in its recent entries.
void register_clipboard_peer_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
