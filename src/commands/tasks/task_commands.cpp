#include "commands/tasks/task_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "commands/tasks/task_answers.h"
#include "services/tasks/store/task_queries.h"
#include "services/tasks/store/task_store.h"
#include "services/tasks/task_jobs.h"
#include "services/tasks/task_service.h"

namespace tavrelo::commands {

namespace {

using database::Connection;
using Text = std::string;

using task_answers::as_json;
using task_answers::as_null;

Result<Json> tasks_get_all(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::optional<Text> filter, call.args.optional<Text>("projectFilter"));
  TAVRELO_ASSIGN_OR_RETURN(std::optional<bool> include_completed,
                           call.args.optional<bool>("includeCompleted"));
  return as_json(tasks::run_task_job<std::vector<tasks::TaskListItem>>(
      [filter = std::move(filter), completed = include_completed.value_or(false)](Connection& connection) {
        return tasks::list_tasks(connection, filter, completed);
      }));
}

Result<Json> tasks_get_today(const CommandCall&) {
  return as_json(tasks::get_today_tasks());
}

Result<Json> tasks_get_detail(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text id, call.args.required<Text>("id"));
  return as_json(tasks::run_task_job<tasks::Task>(
      [id = std::move(id)](Connection& connection) { return tasks::get_task_by_id(connection, id); }));
}

Result<Json> tasks_get_subtasks(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text parent_id, call.args.required<Text>("parentId"));
  return as_json(tasks::run_task_job<std::vector<tasks::TaskListItem>>(
      [parent_id = std::move(parent_id)](Connection& connection) {
        return tasks::list_subtasks(connection, parent_id);
      }));
}

Result<Json> tasks_create(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(tasks::CreateTaskInput input, call.args.required<tasks::CreateTaskInput>("input"));
  return as_json(tasks::create_task(std::move(input)));
}

Result<Json> tasks_update(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text id, call.args.required<Text>("id"));
  TAVRELO_ASSIGN_OR_RETURN(tasks::UpdateTaskInput input, call.args.required<tasks::UpdateTaskInput>("input"));
  return as_json(tasks::change_task(std::move(id), std::move(input)));
}

Result<Json> tasks_complete(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text id, call.args.required<Text>("id"));
  TAVRELO_ASSIGN_OR_RETURN(std::optional<bool> boost, call.args.optional<bool>("withPomodoroBoost"));
  return as_json(tasks::complete_task(std::move(id), boost));
}

Result<Json> tasks_delete(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text id, call.args.required<Text>("id"));
  return as_null(tasks::delete_task(std::move(id)));
}

Result<Json> tasks_bulk_mutate(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto ops, call.args.required<std::vector<tasks::BulkMutateOp>>("ops"));
  return as_json(tasks::bulk_mutate_tasks(std::move(ops)));
}

Result<Json> tasks_update_order(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto task_ids, call.args.required<std::vector<Text>>("taskIds"));
  return as_null(tasks::reorder_tasks(std::move(task_ids)));
}

}  // namespace

void register_task_commands(CommandRegistry& registry) {
  registry.add("tasks_get_all", tasks_get_all);
  registry.add("tasks_get_today", tasks_get_today);
  registry.add("tasks_get_detail", tasks_get_detail);
  registry.add("tasks_get_subtasks", tasks_get_subtasks);
  registry.add("tasks_create", tasks_create);
  registry.add("tasks_update", tasks_update);
  registry.add("tasks_complete", tasks_complete);
  registry.add("tasks_delete", tasks_delete);
  registry.add("tasks_bulk_mutate", tasks_bulk_mutate);
  registry.add("tasks_update_order", tasks_update_order);
}

}  // namespace tavrelo::commands
