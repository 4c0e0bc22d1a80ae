#include "services/statistics/stats_worker.h"

#include "utils/threads/guarded_value.h"

namespace tavrelo::statistics {

namespace {

GuardedValue<std::optional<std::string>>& failure_slot() {
  static GuardedValue<std::optional<std::string>> slot;
  return slot;
}

}  // namespace

void set_stats_worker_failure(std::optional<std::string> failure) { failure_slot().set(std::move(failure)); }

std::optional<std::string> stats_worker_failure() { return failure_slot().get(); }

}  // namespace tavrelo::statistics
