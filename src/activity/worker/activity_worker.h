#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "activity/capture/capture_sample.h"
#include "activity/journal/git_context.h"
#include "activity/runtime/worker_manager.h"
#include "activity/store/activity_key.h"
#include "activity/worker/journal_backfill.h"
#include "activity/worker/screenshot_reflection.h"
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
  std::function<ReflectionSettings()> reflection_settings = reflection_settings_from_preferences;
  // Where the git block of the reflection prompt looks for a repository.
  std::function<std::filesystem::path()> working_directory = process_working_directory;
  // Without a generator no backfill task is started.
  GenerateJournalForDate generate_journal_for_date;
  // Where backfill tasks run; `activity_worker_start` fills in its runtime when none is given.
  runtime::Runtime* runtime = nullptr;
  std::shared_ptr<JournalDaysInProgress> days_in_progress = std::make_shared<JournalDaysInProgress>();
};

// Opens the database with the key, takes one sample, expires pending screenshots past their time
// and reads what the model stage needs; with no connection open, turns the pending screenshots
// into a reflection journal; then reopens the database to record the focus session, the processed
// screenshots, the worker's health and the journal, and starts a backfill task for days lacking a
// journal. Errors are the failing step's text; the model stage and the journal's storage never
// fail the tick.
Result<bool> activity_worker_tick(const ActivityKey& key, CaptureState& state,
                                  const WorkerServices& services);

// The runtime control's start slot: spawns the worker task on `runtime` with the key.
ActivityWorkerStart activity_worker_start(WorkerServices services, runtime::Runtime& runtime);

}  // namespace tavrelo::activity
