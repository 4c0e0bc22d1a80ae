#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/connection.h"
#include "services/tasks/store/completion.h"
#include "utils/json_record.h"
#include "utils/result.h"

// Changes of many tasks at once, each in one transaction on a connection whose lock the caller
// holds. A failure rolls the whole batch back (a failed COMMIT included), so the connection never
// stays inside a transaction.
namespace tavrelo::tasks {

// One operation of a batch: `opType` "complete", "delete" or "update_due_date"; `value` is the
// new due date of "update_due_date" (none clears it).
struct BulkMutateOp {
  std::string op_type;
  std::string task_id;
  std::optional<std::string> value;
};

// Runs the operations in order; the first failure ("Unknown op_type: <text>" for an unknown
// operation) undoes every earlier one, analytics events of completions included. The results of
// the completions (without pomodoro bonus), in order.
Result<std::vector<TaskCompletionResult>> bulk_mutate(database::Connection& connection,
                                                      const std::vector<BulkMutateOp>& ops);

// Gives each id its 0-based position in the list as its sort order (deleted tasks too), 500 ids
// per statement. An empty list does nothing.
Status update_task_order(database::Connection& connection, const std::vector<std::string>& task_ids);

}  // namespace tavrelo::tasks

namespace tavrelo::json {

template <>
struct RecordTraits<tasks::BulkMutateOp> {
  using R = tasks::BulkMutateOp;
  static constexpr std::string_view name = "BulkMutateOp";
  static auto fields() {
    return std::make_tuple(field("opType", &R::op_type), field("taskId", &R::task_id),
                           field("value", &R::value));
  }
};

}  // namespace tavrelo::json
