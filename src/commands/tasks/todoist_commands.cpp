#include "commands/tasks/todoist_commands.h"

#include <string>
#include <vector>

#include "commands/tasks/task_answers.h"
#include "services/tasks/store/todoist_task_map.h"
#include "services/tasks/task_jobs.h"
#include "services/tasks/todoist_link.h"
#include "services/tasks/todoist_projects.h"
#include "services/tasks/todoist_sync.h"
#include "services/tasks/todoist_token.h"
#include "utils/json_writer.h"

namespace tavrelo::commands {

namespace {

using task_answers::as_json;
using task_answers::as_null;

Result<Json> todoist_save_token(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string token, call.args.required<std::string>("token"));
  return as_null(tasks::save_todoist_token(token));
}

Result<Json> todoist_get_token_masked(const CommandCall&) {
  return json::write_value(tasks::masked_todoist_token());
}

Result<Json> todoist_test_connection(const CommandCall&) {
  return json::write_value(tasks::test_todoist_connection());
}

Result<Json> todoist_get_sync_status(const CommandCall&) {
  return json::write_value(tasks::build_todoist_sync_status());
}

Result<Json> todoist_get_projects(const CommandCall&) {
  const auto token = tasks::get_todoist_token();
  if (!token) return Error(std::string(tasks::kNoTodoistTokenConfigured));
  return as_json(tasks::fetch_todoist_projects(*token));
}

Result<Json> todoist_set_sync_prefs(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const bool on_complete, call.args.required<bool>("autoSyncOnComplete"));
  TAVRELO_ASSIGN_OR_RETURN(const bool push_new, call.args.required<bool>("autoPushNew"));
  return as_null(tasks::set_todoist_sync_prefs(on_complete, push_new));
}

Result<Json> todoist_force_sync(const CommandCall&) {
  return as_null(tasks::start_todoist_sync());
}

Result<Json> todoist_get_mapped_task_ids(const CommandCall&) {
  return as_json(tasks::run_task_job<std::vector<std::string>>(tasks::list_mapped_local_ids));
}

}  // namespace

void register_todoist_commands(CommandRegistry& registry) {
  registry.add("todoist_save_token", todoist_save_token);
  registry.add("todoist_get_token_masked", todoist_get_token_masked);
  registry.add("todoist_test_connection", todoist_test_connection);
  registry.add("todoist_get_sync_status", todoist_get_sync_status);
  registry.add("todoist_get_projects", todoist_get_projects);
  registry.add("todoist_set_sync_prefs", todoist_set_sync_prefs);
  registry.add("todoist_force_sync", todoist_force_sync);
  registry.add("todoist_get_mapped_task_ids", todoist_get_mapped_task_ids);
}

}  // namespace tavrelo::commands
