#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// LAN sync: the switch's status, trusted peers, discovery and the sync push.
void register_lan_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
