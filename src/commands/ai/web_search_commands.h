#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// get_web_search_config_cmd, save_web_search_config_cmd, execute_web_search_cmd.
void register_web_search_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
