#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// get_groups, add_group_cmd, update_group_cmd, toggle_pin_group_cmd, update_group_order_cmd,
// delete_group_cmd and delete_snippets_in_group_cmd.
void register_group_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
