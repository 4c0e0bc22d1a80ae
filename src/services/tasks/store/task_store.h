#pragma once

#include <string>
#include <string_view>

#include "database/connection.h"
#include "services/tasks/store/task_records.h"
#include "utils/result.h"

// The task table's writes and single reads, on a connection whose lock the caller holds for the
// whole operation (read-back and analytics record included). Deleted rows are never read.
namespace tavrelo::tasks {

// A random UUID version 4, lower-case and hyphenated: the id of tasks, projects and smart folders.
std::string new_task_id();

// Inserts an active task after every non-deleted one and records the "task_created" event. A
// taken id fails with "UNIQUE constraint failed: todo_tasks.id", an unknown project or parent
// with "FOREIGN KEY constraint failed"; then nothing is written or recorded.
Result<Task> insert_task(database::Connection& connection, const CreateTaskInput& input);

// Applies the change to a non-deleted task: every column is rewritten with the new or the kept
// value. Fails as `get_task_by_id` for an unknown or deleted id.
Result<Task> update_task(database::Connection& connection, std::string_view id, const UpdateTaskInput& input);

// Marks the task deleted; an unknown or already deleted id changes nothing and succeeds.
Status soft_delete_task(database::Connection& connection, std::string_view id);

// "Task not found (<id>): " + the database's text ("Query returned no rows" when there is none).
Result<Task> get_task_by_id(database::Connection& connection, std::string_view id);

}  // namespace tavrelo::tasks
