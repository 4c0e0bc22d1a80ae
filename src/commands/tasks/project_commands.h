#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// tasks_get_projects, tasks_create_project, tasks_update_project, tasks_archive_project,
// tasks_get_smart_folders and tasks_create_smart_folder. None of them sends an event.
void register_project_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
