#include "activity/worker/activity_worker.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "activity/worker/worker_pacing.h"
#include "utils/log.h"

namespace tavrelo::activity {
namespace {

constexpr std::string_view kWorkerLogTarget = "tavrelo_lib::activity::worker_manager";
// How often a pause looks whether the runtime is shutting down or the worker was told to stop.
constexpr auto kAbortCheck = std::chrono::milliseconds(250);

// Ends early once the worker should stop: a switch turned off takes effect at once, not after the
// pause (which grows to minutes while nothing happens on the desktop).
void pause(Clock& clock, std::chrono::seconds delay, const runtime::AbortHandle& abort,
           const ActivityWorkerManager& manager) {
  std::mutex mutex;
  std::condition_variable never_notified;
  std::unique_lock lock(mutex);
  const auto stopping = [&] { return abort.aborted() || !manager.should_run(); };
  const Clock::SteadyTime deadline = clock.steady_now() + delay;
  while (!stopping() && clock.steady_now() < deadline) {
    const Clock::SteadyTime slice = std::min<Clock::SteadyTime>(deadline, clock.steady_now() + kAbortCheck);
    clock.wait_until(lock, never_notified, slice, stopping);
  }
}

}  // namespace

void activity_worker_loop(ActivityWorkerManager& manager, const ActivityTick& tick, Clock& clock,
                          const runtime::AbortHandle& abort) {
  WorkerPacing pacing;
  do {
    while (manager.should_run() && !abort.aborted()) {
      const Result<bool> outcome = tick();
      pacing.after_tick(outcome);
      if (!outcome) {
        if (is_key_failure(outcome.error_text())) {
          manager.stop(outcome.error_text());
        } else {
          log::warn(kWorkerLogTarget,
                    "[ACTIVITY_WORKER] Tick failed: " + outcome.error_text() + ". Retrying...");
        }
      }
      pause(clock, pacing.delay(), abort, manager);
    }
    manager.release_worker();
    // A switch turned on again after the last check found this worker still active and started
    // none: this one goes on, unless a new one claimed the work meanwhile.
  } while (!abort.aborted() && manager.should_run() && manager.claim_worker());
}

ActivityWorkerStart activity_worker_start(WorkerServices services, runtime::Runtime& runtime) {
  if (services.runtime == nullptr) services.runtime = &runtime;
  return [services = std::move(services), &runtime](std::shared_ptr<ActivityWorkerManager> manager,
                                                    ActivityKey key) {
    auto owned_key = std::make_shared<ActivityKey>(std::move(key));
    runtime.spawn_blocking([services, manager, owned_key](const runtime::AbortHandle& abort) {
      CaptureState state;
      const ActivityTick tick = [&] { return activity_worker_tick(*owned_key, state, services); };
      activity_worker_loop(*manager, tick, *services.clock, abort);
    });
  };
}

}  // namespace tavrelo::activity
