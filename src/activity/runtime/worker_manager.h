#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "activity/store/activity_key.h"

namespace tavrelo::activity {

// What the pages see of activity tracking: the three running flags move together.
struct ActivityRuntimeStatus {
  bool user_enabled = false;
  bool capture_running = false;
  bool queue_processor_running = false;
  bool inference_running = false;
  std::optional<std::string> disabled_reason;

  bool runs() const {
    return !disabled_reason && capture_running && queue_processor_running && inference_running;
  }
  bool operator==(const ActivityRuntimeStatus&) const = default;
};

// The one activity worker's controls: the run flag it checks, whether a worker task is active, and
// why it was last told (or decided) to stop. The flags are atomics, so the worker reads them
// without a lock.
class ActivityWorkerManager {
 public:
  bool should_run() const { return run_.load(); }
  bool worker_active() const { return worker_active_.load(); }

  // Sets the run flag from the status and records its disabled reason as the stop reason.
  void apply(const ActivityRuntimeStatus& status);
  // Tells the worker to stop at its next check.
  void stop(std::string reason);
  std::optional<std::string> stop_reason() const;

  // True for the one caller that switches the worker from inactive to active.
  bool claim_worker() {
    bool expected = false;
    return worker_active_.compare_exchange_strong(expected, true);
  }
  // Called by the worker task as it ends.
  void release_worker() { worker_active_.store(false); }

 private:
  std::atomic<bool> run_{false};
  std::atomic<bool> worker_active_{false};
  mutable std::mutex stop_reason_mutex_;
  std::optional<std::string> stop_reason_;
};

// Spawns the worker task on the asynchronous runtime with the manager and the key. Empty until the
// worker exists: then no task is started and no worker is marked active.
using ActivityWorkerStart = std::function<void(std::shared_ptr<ActivityWorkerManager>, ActivityKey)>;

}  // namespace tavrelo::activity
