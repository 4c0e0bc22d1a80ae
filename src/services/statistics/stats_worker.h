#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "utils/result.h"
#include "utils/threads/blocking_call.h"

namespace tavrelo::statistics {

inline constexpr std::string_view kStatsTaskPanicked = "Stats task panicked: ";
inline constexpr std::string_view kTaskJoinError = "Task join error: ";

// A test seam: while set, every statistics worker task fails with this text before its work runs.
void set_stats_worker_failure(std::optional<std::string> failure);
std::optional<std::string> stats_worker_failure();

// Runs `work` on the blocking worker pool and waits for it. A task that fails (throws, or is
// dropped before it runs) answers `failure_prefix` followed by the failure's text.
template <typename T>
Result<T> run_on_stats_worker(std::function<Result<T>()> work, std::string_view failure_prefix) {
  return runtime::run_blocking<T>(
      runtime::process_runtime(),
      [work = std::move(work)]() -> Result<T> {
        if (auto failure = stats_worker_failure()) throw std::runtime_error(*failure);
        return work();
      },
      failure_prefix);
}

}  // namespace tavrelo::statistics
