#include "services/tasks/store/task_queries.h"

#include <chrono>

#include "services/tasks/store/task_dates.h"
#include "services/tasks/store/task_rows.h"

namespace tavrelo::tasks {

namespace {

constexpr std::string_view kDueDay = "substr(due_date, 1, 10)";

Result<std::vector<TaskListItem>> run_list(database::Connection& connection, const std::string& sql,
                                           const std::vector<std::string>& parameters) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(sql));
  for (std::size_t i = 0; i < parameters.size(); ++i)
    TAVRELO_TRY(statement.bind_text(static_cast<int>(i + 1), parameters[i]));
  return read_task_list(statement);
}

}  // namespace

Result<std::vector<TaskListItem>> list_tasks(database::Connection& connection,
                                             const std::optional<std::string>& project_filter,
                                             bool include_completed) {
  std::string sql = std::string(kTaskListColumns) + " FROM todo_tasks WHERE is_deleted = 0";
  std::vector<std::string> parameters;
  if (project_filter) {
    if (*project_filter == "inbox") {
      sql += " AND project_id IS NULL";
    } else if (*project_filter == "today") {
      parameters.push_back(local_today_text());
      sql += " AND " + std::string(kDueDay) + " <= ?1";
    } else if (*project_filter == "upcoming") {
      const auto now = process_clock().now();
      parameters.push_back(local_date_text(now));
      parameters.push_back(local_date_text(now + std::chrono::hours(7 * 24)));
      sql += " AND " + std::string(kDueDay) + " > ?1 AND " + std::string(kDueDay) + " <= ?2";
    } else {
      parameters.push_back(*project_filter);
      sql += " AND project_id = ?1";
    }
  }
  if (!include_completed) sql += " AND status != 'completed'";
  sql += " ORDER BY sort_order ASC, created_at DESC";
  return run_list(connection, sql, parameters);
}

Result<std::vector<TaskListItem>> list_today_tasks(database::Connection& connection) {
  return run_list(connection,
                  std::string(kTaskListColumns) + " FROM todo_tasks WHERE is_deleted = 0 AND " +
                      std::string(kDueDay) + " <= ?1 AND status = 'active' ORDER BY sort_order ASC",
                  {local_today_text()});
}

Result<std::vector<TaskListItem>> list_subtasks(database::Connection& connection,
                                                std::string_view parent_id) {
  return run_list(connection,
                  std::string(kTaskListColumns) +
                      " FROM todo_tasks WHERE parent_id = ?1 AND is_deleted = 0 ORDER BY sort_order ASC",
                  {std::string(parent_id)});
}

}  // namespace tavrelo::tasks
