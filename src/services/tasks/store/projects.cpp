#include "services/tasks/store/projects.h"

#include "database/column_reads.h"
#include "database/row_reads.h"
#include "services/tasks/store/task_store.h"
#include "utils/rfc3339.h"

namespace tavrelo::tasks {

namespace {

using database::read_int64_column;
using database::read_optional_text_column;
using database::read_text_column;

constexpr std::string_view kProjectsWithCounts =
    "SELECT p.id, p.name, p.description, p.icon, p.color, p.is_archived, p.sort_order, p.created_at, "
    "COALESCE(SUM(CASE WHEN t.status = 'active' THEN 1 ELSE 0 END), 0) AS active_task_count, "
    "COALESCE(SUM(CASE WHEN t.status = 'completed' THEN 1 ELSE 0 END), 0) AS completed_task_count "
    "FROM todo_projects p LEFT JOIN todo_tasks t ON t.project_id = p.id AND t.is_deleted = 0";

Result<TodoProject> read_project_row(const database::Statement& row) {
  TodoProject project;
  TAVRELO_ASSIGN_OR_RETURN(project.id, read_text_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(project.name, read_text_column(row, 1));
  TAVRELO_ASSIGN_OR_RETURN(project.description, read_optional_text_column(row, 2));
  TAVRELO_ASSIGN_OR_RETURN(project.icon, read_optional_text_column(row, 3));
  TAVRELO_ASSIGN_OR_RETURN(project.color, read_optional_text_column(row, 4));
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t archived, read_int64_column(row, 5));
  project.is_archived = archived != 0;
  TAVRELO_ASSIGN_OR_RETURN(project.sort_order, read_int64_column(row, 6));
  TAVRELO_ASSIGN_OR_RETURN(project.created_at, read_text_column(row, 7));
  TAVRELO_ASSIGN_OR_RETURN(project.active_task_count, read_int64_column(row, 8));
  TAVRELO_ASSIGN_OR_RETURN(project.completed_task_count, read_int64_column(row, 9));
  return project;
}

Result<TodoProject> select_project(database::Connection& connection, std::string_view id) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement select, connection.prepare(std::string(kProjectsWithCounts) +
                                                                          " WHERE p.id = ?1 GROUP BY p.id"));
  TAVRELO_TRY(select.bind_text(1, id));
  TAVRELO_ASSIGN_OR_RETURN(const bool has_row, select.step());
  if (!has_row) return Error(std::string(database::kQueryReturnedNoRows));
  return read_project_row(select);
}

}  // namespace

Result<std::vector<TodoProject>> list_projects_with_counts(database::Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(
      database::Statement select,
      connection.prepare(std::string(kProjectsWithCounts) + " GROUP BY p.id ORDER BY p.sort_order ASC"));
  return database::read_all_rows(select, read_project_row);
}

Result<TodoProject> get_project_with_counts(database::Connection& connection, std::string_view id) {
  auto project = select_project(connection, id);
  if (!project) return Error("Project not found (" + std::string(id) + "): " + project.error_text());
  return project;
}

Result<TodoProject> create_project(database::Connection& connection, const CreateProjectInput& input) {
  const std::string id = new_task_id();
  TAVRELO_ASSIGN_OR_RETURN(
      database::Statement insert,
      connection.prepare(
          "INSERT INTO todo_projects (id, name, description, icon, color, is_archived, sort_order, "
          "created_at) VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6, ?7)"));
  TAVRELO_TRY(insert.bind_text(1, id));
  TAVRELO_TRY(insert.bind_text(2, input.name));
  TAVRELO_TRY(insert.bind_optional_text(3, input.description));
  TAVRELO_TRY(insert.bind_optional_text(4, input.icon));
  TAVRELO_TRY(insert.bind_optional_text(5, input.color));
  TAVRELO_TRY(
      insert.bind_int64(6, database::single_integer_or(
                               connection, "SELECT COALESCE(MAX(sort_order), 0) + 1 FROM todo_projects", 1)));
  TAVRELO_TRY(insert.bind_text(7, now_rfc3339()));
  TAVRELO_TRY(insert.run());
  return get_project_with_counts(connection, id);
}

Result<TodoProject> update_project(database::Connection& connection, std::string_view id,
                                   const UpdateProjectInput& input) {
  TAVRELO_ASSIGN_OR_RETURN(const TodoProject stored, get_project_with_counts(connection, id));
  TAVRELO_ASSIGN_OR_RETURN(
      database::Statement update,
      connection.prepare(
          "UPDATE todo_projects SET name=?1, description=?2, icon=?3, color=?4, is_archived=?5 "
          "WHERE id=?6"));
  TAVRELO_TRY(update.bind_text(1, input.name.value_or(stored.name)));
  TAVRELO_TRY(update.bind_optional_text(2, input.description ? input.description : stored.description));
  TAVRELO_TRY(update.bind_optional_text(3, input.icon ? input.icon : stored.icon));
  TAVRELO_TRY(update.bind_optional_text(4, input.color ? input.color : stored.color));
  TAVRELO_TRY(update.bind_int64(5, input.is_archived.value_or(stored.is_archived) ? 1 : 0));
  TAVRELO_TRY(update.bind_text(6, id));
  TAVRELO_TRY(update.run());
  return get_project_with_counts(connection, id);
}

Result<TodoProject> archive_project(database::Connection& connection, std::string_view id) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement update,
                           connection.prepare("UPDATE todo_projects SET is_archived=1 WHERE id=?1"));
  TAVRELO_TRY(update.bind_text(1, id));
  TAVRELO_TRY(update.run());
  return get_project_with_counts(connection, id);
}

}  // namespace tavrelo::tasks
