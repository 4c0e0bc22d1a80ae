#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// todoist_save_token, todoist_get_token_masked, todoist_test_connection, todoist_get_sync_status,
// todoist_get_projects, todoist_set_sync_prefs, todoist_force_sync and todoist_get_mapped_task_ids.
void register_todoist_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
