#include "services/tasks/store/todoist_task_map.h"

#include "database/column_reads.h"
#include "database/row_reads.h"
#include "database/shared_connection.h"
#include "utils/rfc3339.h"

namespace tavrelo::tasks {

using database::Connection;

Status store_todoist_mapping(std::string_view local_id, std::string_view todoist_id) {
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        database::Statement insert,
        connection.prepare("INSERT OR REPLACE INTO todoist_task_map (local_id, todoist_id, synced_at) "
                           "VALUES (?1, ?2, ?3)"));
    TAVRELO_TRY(insert.bind_text(1, local_id));
    TAVRELO_TRY(insert.bind_text(2, todoist_id));
    TAVRELO_TRY(insert.bind_text(3, now_rfc3339()));
    return insert.run();
  });
}

std::optional<std::string> get_mapped_todoist_id(std::string_view local_id) {
  auto mapped = database::shared_connection().with_connection(
      [&](Connection& connection) -> Result<std::optional<std::string>> {
        TAVRELO_ASSIGN_OR_RETURN(
            database::Statement select,
            connection.prepare("SELECT todoist_id FROM todoist_task_map WHERE local_id = ?1"));
        TAVRELO_TRY(select.bind_text(1, local_id));
        TAVRELO_ASSIGN_OR_RETURN(const bool has_row, select.step());
        if (!has_row) return std::optional<std::string>();
        TAVRELO_ASSIGN_OR_RETURN(std::string todoist_id, database::read_text_column(select, 0));
        return std::optional<std::string>(std::move(todoist_id));
      });
  return mapped ? std::move(mapped).value() : std::nullopt;
}

Status delete_todoist_mapping(std::string_view local_id) {
  return database::shared_connection().with_connection(
      [&](Connection& connection) { return delete_todoist_mapping(connection, local_id); });
}

Status delete_todoist_mapping(Connection& connection, std::string_view local_id) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement remove,
                           connection.prepare("DELETE FROM todoist_task_map WHERE local_id = ?1"));
  TAVRELO_TRY(remove.bind_text(1, local_id));
  return remove.run();
}

Result<TodoistTaskMap> load_todoist_task_map(Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement select,
                           connection.prepare("SELECT todoist_id, local_id FROM todoist_task_map"));
  TodoistTaskMap links;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, select.step());
    if (!has_row) return links;
    auto todoist_id = database::read_text_column(select, 0);
    auto local_id = database::read_text_column(select, 1);
    if (todoist_id && local_id) links.insert_or_assign(std::move(*todoist_id), std::move(*local_id));
  }
}

Result<std::vector<std::string>> list_mapped_local_ids(Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement select,
                           connection.prepare("SELECT local_id FROM todoist_task_map"));
  return database::read_all_rows(
      select, [](const database::Statement& row) { return database::read_text_column(row, 0); });
}

}  // namespace tavrelo::tasks
