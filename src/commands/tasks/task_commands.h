#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// tasks_get_all, tasks_get_today, tasks_get_detail, tasks_get_subtasks, tasks_create, tasks_update,
// tasks_complete, tasks_delete, tasks_bulk_mutate and tasks_update_order.
void register_task_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
