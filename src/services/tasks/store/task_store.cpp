#include "services/tasks/store/task_store.h"

#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "database/column_reads.h"
#include "database/row_reads.h"
#include "services/tasks/store/task_rows.h"
#include "services/tasks/store/task_tags.h"
#include "utils/random.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::tasks {

namespace {

constexpr std::string_view kNextTaskPosition =
    "SELECT COALESCE(MAX(sort_order), 0) + 1 FROM todo_tasks WHERE is_deleted = 0";
constexpr std::string_view kInsertTask =
    "INSERT INTO todo_tasks (id, title, description, status, priority, project_id, parent_id, due_date, "
    "recurrence, tags, is_deleted, created_at, completed_at, sort_order) "
    "VALUES (?1, ?2, ?3, 'active', ?4, ?5, ?6, ?7, ?8, ?9, 0, ?10, NULL, ?11)";
constexpr std::string_view kUpdateTask =
    "UPDATE todo_tasks SET title=?1, description=?2, priority=?3, project_id=?4, due_date=?5, recurrence=?6, "
    "tags=?7, sort_order=?8 WHERE id=?9 AND is_deleted=0";

void record_task_created(database::Connection& connection, const std::string& id, const std::string& title,
                         const std::string& created_at) {
  database::AnalyticsMetrics metrics;
  metrics.quantity = 1;
  metrics.character_count = static_cast<std::int64_t>(utf8::count_chars(utf8::to_valid(title)));
  metrics.support_context = database::detect_support_context(title);
  (void)database::track_analytics_event(
      connection, created_at, database::AnalyticsFeature::Tasks, database::AnalyticsAction::TaskCreated,
      database::AnalyticsOutcome::Success, database::opaque_source_id("tracker", id),
      database::AnalyticsSurface::MainWindow, metrics);
}

}  // namespace

std::string new_task_id() {
  return new_uuid_v4();
}

Result<Task> insert_task(database::Connection& connection, const CreateTaskInput& input) {
  const std::string id = input.id && !input.id->empty() ? *input.id : new_task_id();
  const std::string created_at = now_rfc3339();
  // After every non-deleted task; first when that cannot be read.
  const std::int64_t position = database::single_integer_or(connection, kNextTaskPosition, 1);

  TAVRELO_ASSIGN_OR_RETURN(database::Statement insert, connection.prepare(kInsertTask));
  TAVRELO_TRY(insert.bind_text(1, id));
  TAVRELO_TRY(insert.bind_text(2, input.title));
  TAVRELO_TRY(insert.bind_optional_text(3, input.description));
  TAVRELO_TRY(insert.bind_int64(4, input.priority.value_or(0)));
  TAVRELO_TRY(insert.bind_optional_text(5, input.project_id));
  TAVRELO_TRY(insert.bind_optional_text(6, input.parent_id));
  TAVRELO_TRY(insert.bind_optional_text(7, input.due_date));
  TAVRELO_TRY(insert.bind_optional_text(8, input.recurrence));
  TAVRELO_TRY(insert.bind_text(9, tags_to_json(input.tags.value_or(Tags{}))));
  TAVRELO_TRY(insert.bind_text(10, created_at));
  TAVRELO_TRY(insert.bind_int64(11, position));
  TAVRELO_TRY(insert.run());

  record_task_created(connection, id, input.title, created_at);
  return get_task_by_id(connection, id);
}

Result<Task> update_task(database::Connection& connection, std::string_view id,
                         const UpdateTaskInput& input) {
  TAVRELO_ASSIGN_OR_RETURN(const Task stored, get_task_by_id(connection, id));
  TAVRELO_ASSIGN_OR_RETURN(database::Statement update, connection.prepare(kUpdateTask));
  TAVRELO_TRY(update.bind_text(1, input.title.value_or(stored.title)));
  TAVRELO_TRY(update.bind_optional_text(2, input.description ? input.description : stored.description));
  TAVRELO_TRY(update.bind_int64(3, input.priority.value_or(stored.priority)));
  TAVRELO_TRY(update.bind_optional_text(4, input.project_id.applied_to(stored.project_id)));
  TAVRELO_TRY(update.bind_optional_text(5, input.due_date.applied_to(stored.due_date)));
  TAVRELO_TRY(update.bind_optional_text(6, input.recurrence.applied_to(stored.recurrence)));
  TAVRELO_TRY(update.bind_text(7, tags_to_json(input.tags.value_or(stored.tags))));
  TAVRELO_TRY(update.bind_int64(8, input.sort_order.value_or(stored.sort_order)));
  TAVRELO_TRY(update.bind_text(9, id));
  TAVRELO_TRY(update.run());
  return get_task_by_id(connection, id);
}

Status soft_delete_task(database::Connection& connection, std::string_view id) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement update,
                           connection.prepare("UPDATE todo_tasks SET is_deleted = 1 WHERE id = ?1"));
  TAVRELO_TRY(update.bind_text(1, id));
  return update.run();
}

Result<Task> get_task_by_id(database::Connection& connection, std::string_view id) {
  const auto not_found = [id](const std::string& reason) {
    return Error("Task not found (" + std::string(id) + "): " + reason);
  };
  auto statement =
      connection.prepare(std::string(kTaskColumns) + " FROM todo_tasks WHERE id = ?1 AND is_deleted = 0");
  if (!statement) return not_found(statement.error_text());
  if (auto bound = statement->bind_text(1, id); !bound) return not_found(bound.error_text());
  auto has_row = statement->step();
  if (!has_row) return not_found(has_row.error_text());
  if (!*has_row) return not_found(std::string(database::kQueryReturnedNoRows));
  auto task = read_task_row(*statement);
  if (!task) return not_found(task.error_text());
  return task;
}

}  // namespace tavrelo::tasks
