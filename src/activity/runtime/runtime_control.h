#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "activity/runtime/activity_prefs.h"
#include "activity/runtime/worker_manager.h"
#include "activity/store/activity_key.h"
#include "platform/credential_store.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::activity {

// Decides from the switch, the pause, consent and the key whether activity tracking runs, starts
// the worker or tells it to stop, and keeps the status last published for the pages.
class ActivityRuntime {
 public:
  ActivityRuntime(const Clock& clock, platform::CredentialStore& credentials, std::filesystem::path data_dir,
                  ActivityWorkerStart start_worker = {});

  // Evaluates every condition, publishes the status and starts the worker when it should run.
  Result<ActivityRuntimeStatus> resume();
  // The status last published, brought up to date: a pause that has ended is evaluated again, and
  // a worker that stopped by itself is shown stopped with its reason.
  Result<ActivityRuntimeStatus> status();
  Result<ActivityRuntimeStatus> enable(bool consent_granted);
  Result<ActivityRuntimeStatus> disable();
  // `mode`: "pause_15_minutes", "pause_1_hour" or "pause_until_tomorrow" (UTC); any other text
  // fails with "ACTIVITY_PAUSE_MODE_INVALID" and changes nothing.
  Result<ActivityRuntimeStatus> pause(std::string_view mode);

  ActivityWorkerManager& worker_manager() { return *manager_; }

 private:
  ActivityKeyState ensure_key();
  void publish(const ActivityRuntimeStatus& status);
  void start_worker(const ActivityRuntimeStatus& status);

  const Clock& clock_;
  platform::CredentialStore& credentials_;
  std::filesystem::path data_dir_;
  ActivityWorkerStart start_worker_;
  ActivityPrefsStore prefs_;
  std::shared_ptr<ActivityWorkerManager> manager_ = std::make_shared<ActivityWorkerManager>();
  std::mutex last_status_mutex_;
  std::optional<ActivityRuntimeStatus> last_status_;
};

}  // namespace tavrelo::activity
