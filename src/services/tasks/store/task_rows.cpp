#include "services/tasks/store/task_rows.h"

#include "database/column_reads.h"
#include "database/row_reads.h"
#include "services/tasks/store/task_tags.h"

namespace tavrelo::tasks {

using database::read_int64_column;
using database::read_optional_text_column;
using database::read_text_column;

Result<Task> read_task_row(const database::Statement& row) {
  Task task;
  TAVRELO_ASSIGN_OR_RETURN(task.id, read_text_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(task.title, read_text_column(row, 1));
  TAVRELO_ASSIGN_OR_RETURN(task.description, read_optional_text_column(row, 2));
  TAVRELO_ASSIGN_OR_RETURN(task.status, read_text_column(row, 3));
  TAVRELO_ASSIGN_OR_RETURN(task.priority, read_int64_column(row, 4));
  TAVRELO_ASSIGN_OR_RETURN(task.project_id, read_optional_text_column(row, 5));
  TAVRELO_ASSIGN_OR_RETURN(task.parent_id, read_optional_text_column(row, 6));
  TAVRELO_ASSIGN_OR_RETURN(task.due_date, read_optional_text_column(row, 7));
  TAVRELO_ASSIGN_OR_RETURN(task.recurrence, read_optional_text_column(row, 8));
  TAVRELO_ASSIGN_OR_RETURN(const std::string tags, read_text_column(row, 9));
  task.tags = tags_from_json(tags);
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t deleted, read_int64_column(row, 10));
  task.is_deleted = deleted != 0;
  TAVRELO_ASSIGN_OR_RETURN(task.created_at, read_text_column(row, 11));
  TAVRELO_ASSIGN_OR_RETURN(task.completed_at, read_optional_text_column(row, 12));
  TAVRELO_ASSIGN_OR_RETURN(task.sort_order, read_int64_column(row, 13));
  return task;
}

Result<TaskListItem> map_task_list_row(const database::Statement& row) {
  TaskListItem item;
  TAVRELO_ASSIGN_OR_RETURN(item.id, read_text_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(item.title, read_text_column(row, 1));
  TAVRELO_ASSIGN_OR_RETURN(item.description, read_optional_text_column(row, 2));
  TAVRELO_ASSIGN_OR_RETURN(item.priority, read_int64_column(row, 3));
  TAVRELO_ASSIGN_OR_RETURN(item.due_date, read_optional_text_column(row, 4));
  TAVRELO_ASSIGN_OR_RETURN(const std::string tags, read_text_column(row, 5));
  item.tags = tags_from_json(tags);
  TAVRELO_ASSIGN_OR_RETURN(item.status, read_text_column(row, 6));
  TAVRELO_ASSIGN_OR_RETURN(item.project_id, read_optional_text_column(row, 7));
  TAVRELO_ASSIGN_OR_RETURN(item.parent_id, read_optional_text_column(row, 8));
  TAVRELO_ASSIGN_OR_RETURN(item.sort_order, read_int64_column(row, 9));
  TAVRELO_ASSIGN_OR_RETURN(item.created_at, read_text_column(row, 10));
  TAVRELO_ASSIGN_OR_RETURN(item.recurrence, read_optional_text_column(row, 11));
  TAVRELO_ASSIGN_OR_RETURN(item.completed_at, read_optional_text_column(row, 12));
  return item;
}

Result<std::vector<TaskListItem>> read_task_list(database::Statement& statement) {
  return database::read_all_rows(statement, map_task_list_row);
}

}  // namespace tavrelo::tasks
