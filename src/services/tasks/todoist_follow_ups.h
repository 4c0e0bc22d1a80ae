#pragma once

#include <string_view>

#include "services/tasks/store/task_records.h"

// What a local task change asks of Todoist, started detached once the change is announced. The
// command's answer never waits for them or depends on them; a one-shot run of the program waits
// up to 40 s for them before it ends. Bulk changes never reach Todoist.
namespace tavrelo::tasks {

// Pushes a new task when `todoist_auto_push_new` is on and a token is saved.
void follow_up_created_task(const Task& task);
// Closes the linked Todoist task when `todoist_auto_sync_on_complete` is on and a token is saved.
void follow_up_completed_task(std::string_view local_id);
// Deletes the linked Todoist task when either switch is on and a token is saved.
void follow_up_deleted_task(std::string_view local_id);

}  // namespace tavrelo::tasks
