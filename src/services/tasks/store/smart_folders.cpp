#include "services/tasks/store/smart_folders.h"

#include "database/column_reads.h"
#include "database/row_reads.h"
#include "services/tasks/store/task_store.h"
#include "utils/rfc3339.h"

namespace tavrelo::tasks {

namespace {

constexpr std::string_view kFolderColumns =
    "SELECT id, name, filter_query, sort_order, created_at FROM todo_smart_folders";

Result<SmartFolder> read_folder_row(const database::Statement& row) {
  SmartFolder folder;
  TAVRELO_ASSIGN_OR_RETURN(folder.id, database::read_text_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(folder.name, database::read_text_column(row, 1));
  TAVRELO_ASSIGN_OR_RETURN(folder.filter_query, database::read_text_column(row, 2));
  TAVRELO_ASSIGN_OR_RETURN(folder.sort_order, database::read_int64_column(row, 3));
  TAVRELO_ASSIGN_OR_RETURN(folder.created_at, database::read_text_column(row, 4));
  return folder;
}

Result<SmartFolder> select_folder(database::Connection& connection, std::string_view id) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement select,
                           connection.prepare(std::string(kFolderColumns) + " WHERE id = ?1"));
  TAVRELO_TRY(select.bind_text(1, id));
  TAVRELO_ASSIGN_OR_RETURN(const bool has_row, select.step());
  if (!has_row) return Error(std::string(database::kQueryReturnedNoRows));
  return read_folder_row(select);
}

}  // namespace

Result<SmartFolder> create_smart_folder(database::Connection& connection, std::string_view name,
                                        std::string_view filter_query) {
  const std::string id = new_task_id();
  TAVRELO_ASSIGN_OR_RETURN(
      database::Statement insert,
      connection.prepare("INSERT INTO todo_smart_folders (id, name, filter_query, sort_order, created_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5)"));
  TAVRELO_TRY(insert.bind_text(1, id));
  TAVRELO_TRY(insert.bind_text(2, name));
  TAVRELO_TRY(insert.bind_text(3, filter_query));
  TAVRELO_TRY(insert.bind_int64(
      4, database::single_integer_or(connection,
                                     "SELECT COALESCE(MAX(sort_order), 0) + 1 FROM todo_smart_folders", 1)));
  TAVRELO_TRY(insert.bind_text(5, now_rfc3339()));
  TAVRELO_TRY(insert.run());
  auto folder = select_folder(connection, id);
  if (!folder) return Error("Smart folder not found after insert: " + folder.error_text());
  return folder;
}

Result<std::vector<SmartFolder>> list_smart_folders(database::Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement select,
                           connection.prepare(std::string(kFolderColumns) + " ORDER BY sort_order ASC"));
  return database::read_all_rows(select, read_folder_row);
}

}  // namespace tavrelo::tasks
