#include "activity/runtime/worker_manager.h"

namespace tavrelo::activity {

void ActivityWorkerManager::apply(const ActivityRuntimeStatus& status) {
  run_.store(status.runs());
  const std::lock_guard lock(stop_reason_mutex_);
  stop_reason_ = status.disabled_reason;
}

void ActivityWorkerManager::stop(std::string reason) {
  run_.store(false);
  const std::lock_guard lock(stop_reason_mutex_);
  stop_reason_ = std::move(reason);
}

std::optional<std::string> ActivityWorkerManager::stop_reason() const {
  const std::lock_guard lock(stop_reason_mutex_);
  return stop_reason_;
}

}  // namespace tavrelo::activity
