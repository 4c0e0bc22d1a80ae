#include "services/tasks/store/todoist_task_map.h"

#include "database/column_reads.h"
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
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(database::Statement remove,
                             connection.prepare("DELETE FROM todoist_task_map WHERE local_id = ?1"));
    TAVRELO_TRY(remove.bind_text(1, local_id));
    return remove.run();
  });
}

}  // namespace tavrelo::tasks
