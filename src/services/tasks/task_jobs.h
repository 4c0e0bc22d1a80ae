#pragma once

#include <functional>
#include <string_view>

#include "database/connection.h"
#include "database/shared_connection.h"
#include "utils/result.h"
#include "utils/threads/blocking_call.h"

namespace tavrelo::tasks {

inline constexpr std::string_view kTaskJoinError = "Task join error: ";

// One database job of a task command: `work` runs on a blocking worker holding the shared
// connection's lock throughout. "Database not initialized" without a database; a worker that
// fails gives "Task join error: " and its text.
template <typename T>
Result<T> run_task_job(std::function<Result<T>(database::Connection&)> work) {
  return runtime::run_blocking<T>(
      runtime::process_runtime(),
      [work = std::move(work)] { return database::shared_connection().with_connection(work); },
      kTaskJoinError);
}

}  // namespace tavrelo::tasks
