#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "activity/capture/capture_sample.h"
#include "activity/runtime/worker_manager.h"
#include "activity/store/activity_key.h"
#include "platform/platform.h"
#include "utils/clock.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

// The background task that samples activity while tracking runs.
namespace tavrelo::activity {

// One tick: whether its sample was idle, or why it failed.
using ActivityTick = std::function<Result<bool>()>;

// Ticks until the run flag is found cleared (checked before every tick, so a stop takes effect
// after the current tick and pause), pausing on `clock` as `WorkerPacing` says. A key failure
// stops the worker with the failing tick's text as its reason; other failures are logged and
// retried. `abort` (the runtime shutting down) ends the loop at once, also inside a pause. Clears
// the worker-active flag as it ends.
void activity_worker_loop(ActivityWorkerManager& manager, const ActivityTick& tick, Clock& clock,
                          const runtime::AbortHandle& abort);

struct WorkerServices {
  std::shared_ptr<platform::Platform> platform;
  std::shared_ptr<Clock> clock;
  std::function<std::filesystem::path()> data_dir;
};

// Opens the database with the key, takes one sample, expires pending screenshots past their time,
// and closes the database. Errors are those of the open, the capture and the expiry.
Result<bool> activity_worker_tick(const ActivityKey& key, CaptureState& state,
                                  const WorkerServices& services);

// The runtime control's start slot: spawns the worker task on `runtime` with the key.
ActivityWorkerStart activity_worker_start(WorkerServices services, runtime::Runtime& runtime);

}  // namespace tavrelo::activity
