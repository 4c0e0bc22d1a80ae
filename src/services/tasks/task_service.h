#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/tasks/store/completion.h"
#include "services/tasks/store/task_batches.h"
#include "services/tasks/store/task_records.h"
#include "utils/result.h"

// The work behind the task commands, also run by the assistant's actions. Each does its database
// work as one job on a blocking worker; after a successful change it empties today's list, sends
// "tasks:updated" (null) and then "cache:invalidated" ({"surface": "tasks"}) to every window, and
// starts its Todoist follow-up. A failure changes, sends and starts nothing.
namespace tavrelo::tasks {

inline constexpr std::string_view kTasksUpdatedEvent = "tasks:updated";
inline constexpr std::string_view kCacheInvalidatedEvent = "cache:invalidated";

// Empties today's list and sends "tasks:updated" and "cache:invalidated" to every window.
void announce_tasks_changed();

Result<Task> create_task(CreateTaskInput input);
// Never reaches Todoist.
Result<Task> change_task(std::string id, UpdateTaskInput input);
// An absent boost counts as none. Announced also when the task was already completed.
Result<TaskCompletionResult> complete_task(std::string id, std::optional<bool> pomodoro_boost);
Status delete_task(std::string id);
Result<std::vector<TaskCompletionResult>> bulk_mutate_tasks(std::vector<BulkMutateOp> ops);
// An empty list changes nothing but is announced all the same.
Status reorder_tasks(std::vector<std::string> task_ids);

// Today's list, from memory while fresh. A failing read is logged ("Cache read/write error,
// fallback to DB: " + text) and returned; the cache stays as it was.
Result<std::vector<TaskListItem>> get_today_tasks();

}  // namespace tavrelo::tasks
