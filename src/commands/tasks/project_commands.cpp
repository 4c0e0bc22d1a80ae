#include "commands/tasks/project_commands.h"

#include <string>
#include <vector>

#include "commands/tasks/task_answers.h"
#include "services/tasks/store/projects.h"
#include "services/tasks/store/smart_folders.h"
#include "services/tasks/task_jobs.h"

namespace tavrelo::commands {

namespace {

using database::Connection;
using task_answers::as_json;
using tasks::run_task_job;
using tasks::SmartFolder;
using tasks::TodoProject;
using Text = std::string;

Result<Json> tasks_get_projects(const CommandCall&) {
  return as_json(run_task_job<std::vector<TodoProject>>(tasks::list_projects_with_counts));
}

Result<Json> tasks_create_project(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto input, call.args.required<tasks::CreateProjectInput>("input"));
  return as_json(run_task_job<TodoProject>([input = std::move(input)](Connection& connection) {
    return tasks::create_project(connection, input);
  }));
}

Result<Json> tasks_update_project(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text id, call.args.required<Text>("id"));
  TAVRELO_ASSIGN_OR_RETURN(auto input, call.args.required<tasks::UpdateProjectInput>("input"));
  return as_json(
      run_task_job<TodoProject>([id = std::move(id), input = std::move(input)](Connection& connection) {
        return tasks::update_project(connection, id, input);
      }));
}

Result<Json> tasks_archive_project(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text id, call.args.required<Text>("id"));
  return as_json(run_task_job<TodoProject>(
      [id = std::move(id)](Connection& connection) { return tasks::archive_project(connection, id); }));
}

Result<Json> tasks_get_smart_folders(const CommandCall&) {
  return as_json(run_task_job<std::vector<SmartFolder>>(tasks::list_smart_folders));
}

Result<Json> tasks_create_smart_folder(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text name, call.args.required<Text>("name"));
  TAVRELO_ASSIGN_OR_RETURN(Text filter_query, call.args.required<Text>("filterQuery"));
  return as_json(run_task_job<SmartFolder>(
      [name = std::move(name), filter_query = std::move(filter_query)](Connection& connection) {
        return tasks::create_smart_folder(connection, name, filter_query);
      }));
}

}  // namespace

void register_project_commands(CommandRegistry& registry) {
  registry.add("tasks_get_projects", tasks_get_projects);
  registry.add("tasks_create_project", tasks_create_project);
  registry.add("tasks_update_project", tasks_update_project);
  registry.add("tasks_archive_project", tasks_archive_project);
  registry.add("tasks_get_smart_folders", tasks_get_smart_folders);
  registry.add("tasks_create_smart_folder", tasks_create_smart_folder);
}

}  // namespace tavrelo::commands
