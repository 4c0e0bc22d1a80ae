#include "services/tasks/store/task_batches.h"

#include <algorithm>
#include <cstdint>

#include "services/tasks/store/task_store.h"

namespace tavrelo::tasks {

namespace {

constexpr std::size_t kOrderChunk = 500;

Status update_due_date(database::Connection& connection, const BulkMutateOp& op) {
  TAVRELO_ASSIGN_OR_RETURN(
      database::Statement update,
      connection.prepare("UPDATE todo_tasks SET due_date=?1 WHERE id=?2 AND is_deleted=0"));
  TAVRELO_TRY(update.bind_optional_text(1, op.value));
  TAVRELO_TRY(update.bind_text(2, op.task_id));
  return update.run();
}

Status apply_op(database::Connection& connection, const BulkMutateOp& op,
                std::vector<TaskCompletionResult>& completions) {
  if (op.op_type == "complete") {
    TAVRELO_ASSIGN_OR_RETURN(TaskCompletionResult completed,
                             complete_task_in_db(connection, op.task_id, false));
    completions.push_back(completed);
    return {};
  }
  if (op.op_type == "delete") return soft_delete_task(connection, op.task_id);
  if (op.op_type == "update_due_date") return update_due_date(connection, op);
  return Error("Unknown op_type: " + op.op_type);
}

// UPDATE ... SET sort_order = CASE id WHEN ?1 THEN ?2 WHEN ?3 THEN ?4 ... END WHERE id IN (?1, ?3, ...)
std::string order_statement(std::size_t count) {
  if (count == 1) return "UPDATE todo_tasks SET sort_order = ?1 WHERE id = ?2";
  std::string cases;
  std::string ids;
  for (std::size_t i = 1; i <= count; ++i) {
    const std::string id_parameter = "?" + std::to_string(2 * i - 1);
    cases += "WHEN " + id_parameter + " THEN ?" + std::to_string(2 * i) + " ";
    ids += (i > 1 ? ", " : "") + id_parameter;
  }
  return "UPDATE todo_tasks SET sort_order = CASE id " + cases + "END WHERE id IN (" + ids + ")";
}

Status write_order_chunk(database::Connection& connection, const std::vector<std::string>& task_ids,
                         std::size_t first) {
  const std::size_t count = std::min(kOrderChunk, task_ids.size() - first);
  TAVRELO_ASSIGN_OR_RETURN(database::Statement update, connection.prepare(order_statement(count)));
  if (count == 1) {
    TAVRELO_TRY(update.bind_int64(1, static_cast<std::int64_t>(first)));
    TAVRELO_TRY(update.bind_text(2, task_ids[first]));
    return update.run();
  }
  for (std::size_t i = 0; i < count; ++i) {
    TAVRELO_TRY(update.bind_text(static_cast<int>(2 * i + 1), task_ids[first + i]));
    TAVRELO_TRY(update.bind_int64(static_cast<int>(2 * i + 2), static_cast<std::int64_t>(first + i)));
  }
  return update.run();
}

}  // namespace

Result<std::vector<TaskCompletionResult>> bulk_mutate(database::Connection& connection,
                                                      const std::vector<BulkMutateOp>& ops) {
  std::vector<TaskCompletionResult> completions;
  TAVRELO_TRY(database::in_transaction(connection, [&]() -> Status {
    for (const BulkMutateOp& op : ops) TAVRELO_TRY(apply_op(connection, op, completions));
    return {};
  }));
  return completions;
}

Status update_task_order(database::Connection& connection, const std::vector<std::string>& task_ids) {
  if (task_ids.empty()) return {};
  return database::in_transaction(connection, [&]() -> Status {
    for (std::size_t first = 0; first < task_ids.size(); first += kOrderChunk)
      TAVRELO_TRY(write_order_chunk(connection, task_ids, first));
    return {};
  });
}

}  // namespace tavrelo::tasks
