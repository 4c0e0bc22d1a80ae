#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"
#include "utils/threads/runtime.h"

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
  auto outcome = std::make_shared<std::promise<Result<T>>>();
  auto answer = outcome->get_future();
  runtime::process_runtime().spawn_blocking([outcome, work = std::move(work)](const runtime::AbortHandle&) {
    try {
      if (auto failure = stats_worker_failure()) throw std::runtime_error(*failure);
      outcome->set_value(work());
    } catch (...) {
      outcome->set_exception(std::current_exception());
    }
  });
  try {
    return answer.get();
  } catch (const std::exception& failure) {
    return Error(std::string(failure_prefix) + failure.what());
  } catch (...) {
    return Error(std::string(failure_prefix) + "unknown failure");
  }
}

}  // namespace tavrelo::statistics
