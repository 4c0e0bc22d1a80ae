#include "services/tasks/task_service.h"

#include "services/tasks/store/task_queries.h"
#include "services/tasks/store/task_store.h"
#include "services/tasks/task_jobs.h"
#include "services/tasks/today_cache.h"
#include "services/tasks/todoist_follow_ups.h"
#include "snippets/snippet_hooks.h"
#include "utils/log.h"

namespace tavrelo::tasks {

namespace {

using database::Connection;

constexpr std::string_view kCommandsLogTarget = "tavrelo_lib::commands::tasks_cmds";

// Runs the job and announces its success.
template <typename T>
Result<T> announced(std::function<Result<T>(Connection&)> job) {
  auto outcome = run_task_job<T>(std::move(job));
  if (outcome) announce_tasks_changed();
  return outcome;
}

}  // namespace

void announce_tasks_changed() {
  invalidate_tasks_cache();
  services::emit_all(kTasksUpdatedEvent, Json(nullptr));
  services::emit_all(kCacheInvalidatedEvent, Json{{"surface", "tasks"}});
}

Result<Task> create_task(CreateTaskInput input) {
  TAVRELO_ASSIGN_OR_RETURN(Task task, announced<Task>([input = std::move(input)](Connection& connection) {
                             return insert_task(connection, input);
                           }));
  follow_up_created_task(task);
  return task;
}

Result<Task> change_task(std::string id, UpdateTaskInput input) {
  return announced<Task>([id = std::move(id), input = std::move(input)](Connection& connection) {
    return update_task(connection, id, input);
  });
}

Result<TaskCompletionResult> complete_task(std::string id, std::optional<bool> pomodoro_boost) {
  TAVRELO_ASSIGN_OR_RETURN(
      TaskCompletionResult completed,
      announced<TaskCompletionResult>([id, boost = pomodoro_boost.value_or(false)](Connection& connection) {
        return complete_task_in_db(connection, id, boost);
      }));
  follow_up_completed_task(id);
  return completed;
}

Status delete_task(std::string id) {
  TAVRELO_TRY(announced<void>([id](Connection& connection) { return soft_delete_task(connection, id); }));
  follow_up_deleted_task(id);
  return {};
}

Result<std::vector<TaskCompletionResult>> bulk_mutate_tasks(std::vector<BulkMutateOp> ops) {
  return announced<std::vector<TaskCompletionResult>>(
      [ops = std::move(ops)](Connection& connection) { return bulk_mutate(connection, ops); });
}

Status reorder_tasks(std::vector<std::string> task_ids) {
  return announced<void>([task_ids = std::move(task_ids)](Connection& connection) {
    return update_task_order(connection, task_ids);
  });
}

Result<std::vector<TaskListItem>> get_today_tasks() {
  TodayTaskCache& cache = today_task_cache();
  auto found = cache.lookup(process_clock().steady_now());
  if (found.fresh) return std::move(*found.fresh);
  auto read = run_task_job<std::vector<TaskListItem>>(list_today_tasks);
  if (!read) {
    log::error(kCommandsLogTarget, "Cache read/write error, fallback to DB: " + read.error_text());
    return read;
  }
  cache.store(found.generation, process_clock().steady_now(), *read);
  return read;
}

}  // namespace tavrelo::tasks
