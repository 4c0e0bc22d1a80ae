#include "activity/runtime/runtime_control.h"

#include <chrono>

#include "activity/store/activity_database.h"
#include "activity/store/runtime_health.h"
#include "database/preference_store.h"
#include "utils/log.h"

namespace tavrelo::activity {
namespace {

constexpr const char* log_target = "tavrelo_lib::activity::worker_manager";
constexpr std::string_view consent_key = "activity_consent_granted";

ActivityRuntimeStatus running(const ActivityPrefs& prefs) {
  return {prefs.enabled, true, true, true, std::nullopt};
}

ActivityRuntimeStatus stopped(const ActivityPrefs& prefs, std::string reason) {
  return {prefs.enabled, false, false, false, std::move(reason)};
}

bool consent_given() {
  const auto stored = database::read_preference(consent_key);
  return stored.ok() && *stored == "true";
}

std::optional<Clock::WallTime> pause_end(std::string_view mode, Clock::WallTime now) {
  using namespace std::chrono;
  if (mode == "pause_15_minutes") return now + seconds(900);
  if (mode == "pause_1_hour") return now + seconds(3600);
  if (mode == "pause_until_tomorrow")
    return time_point_cast<Clock::WallTime::duration>(floor<days>(now) + days(1));
  return std::nullopt;
}

}  // namespace

ActivityRuntime::ActivityRuntime(const Clock& clock, platform::CredentialStore& credentials,
                                 std::filesystem::path data_dir, ActivityWorkerStart start_worker)
    : clock_(clock),
      credentials_(credentials),
      data_dir_(std::move(data_dir)),
      start_worker_(std::move(start_worker)) {}

ActivityKeyState ActivityRuntime::ensure_key() {
  const bool consent = consent_given();
  auto folder = activity_folder(data_dir_);
  if (!folder) return {consent, false};
  return ActivityKeyStore(credentials_, *folder).ensure(consent);
}

Result<ActivityRuntimeStatus> ActivityRuntime::resume() {
  const ActivityKeyState key = ensure_key();
  const auto now = clock_.now();
  auto prefs = prefs_.read();
  TAVRELO_TRY(prefs);
  ActivityRuntimeStatus status = !prefs->enabled         ? stopped(*prefs, "not_enabled")
                                 : prefs->paused_at(now) ? stopped(*prefs, "paused")
                                 : !key.consent_granted  ? stopped(*prefs, "missing_consent")
                                 : !key.key_present      ? stopped(*prefs, "activity_key_missing")
                                                         : running(*prefs);
  TAVRELO_TRY(prefs_.write(*prefs));
  publish(status);
  start_worker(status);
  if (status.disabled_reason) {
    log::warn(log_target, "Activity runtime did not auto-resume reason=" + *status.disabled_reason);
  }
  return status;
}

Result<ActivityRuntimeStatus> ActivityRuntime::status() {
  std::optional<ActivityRuntimeStatus> last;
  {
    const std::lock_guard lock(last_status_mutex_);
    last = last_status_;
  }
  if (!last) return resume();
  if (last->disabled_reason == "paused") {
    // A pause is not lifted by a timer: the first look after its end lifts it.
    auto prefs = prefs_.read();
    if (!prefs.ok() || !prefs->paused_at(clock_.now())) return resume();
  }
  if (last->runs() && !manager_->should_run() && !manager_->worker_active()) {
    // The worker stopped by itself (a fatal error): say so rather than show it running.
    if (auto reason = manager_->stop_reason()) {
      ActivityRuntimeStatus stopped_by_worker = *last;
      stopped_by_worker.capture_running = stopped_by_worker.queue_processor_running =
          stopped_by_worker.inference_running = false;
      stopped_by_worker.disabled_reason = std::move(reason);
      return stopped_by_worker;
    }
  }
  return *last;
}

Result<ActivityRuntimeStatus> ActivityRuntime::enable(bool consent_granted) {
  TAVRELO_TRY(database::write_preference(consent_key, consent_granted ? "true" : "false"));
  const ActivityKeyState key = ensure_key();
  const auto now = clock_.now();
  auto prefs = prefs_.read();
  TAVRELO_TRY(prefs);
  ActivityRuntimeStatus status;
  if (!key.consent_granted) {
    status = stopped(*prefs, "missing_consent");
  } else if (!key.key_present) {
    status = stopped(*prefs, "activity_key_missing");
  } else {
    prefs->enabled = true;
    if (prefs->paused_at(now)) prefs->pause_until.reset();
    status = running(*prefs);
    TAVRELO_TRY(prefs_.write(*prefs));
  }
  publish(status);
  start_worker(status);
  return status;
}

Result<ActivityRuntimeStatus> ActivityRuntime::disable() {
  // Switching off needs nothing of the stored prefs, so an unreadable pause end cannot block it.
  const ActivityPrefs prefs{false, std::nullopt};
  const ActivityRuntimeStatus status = stopped(prefs, "disabled_by_user");
  TAVRELO_TRY(prefs_.write(prefs));
  publish(status);
  manager_->stop("disabled_by_user");
  return status;
}

Result<ActivityRuntimeStatus> ActivityRuntime::pause(std::string_view mode) {
  const auto end = pause_end(mode, clock_.now());
  if (!end) return Error("ACTIVITY_PAUSE_MODE_INVALID");
  auto prefs = prefs_.read();
  TAVRELO_TRY(prefs);
  prefs->pause_until = *end;
  const ActivityRuntimeStatus status = stopped(*prefs, "paused");
  TAVRELO_TRY(prefs_.write(*prefs));
  publish(status);
  manager_->stop("paused");
  return status;
}

void ActivityRuntime::publish(const ActivityRuntimeStatus& status) {
  manager_->apply(status);
  const std::lock_guard lock(last_status_mutex_);
  last_status_ = status;
}

void ActivityRuntime::start_worker(const ActivityRuntimeStatus& status) {
  if (!status.runs()) return;
  auto folder = activity_folder(data_dir_);
  auto key = folder ? ActivityKeyStore(credentials_, *folder).read() : Result<ActivityKey>(folder.error());
  const auto checked = [&]() -> Status {
    TAVRELO_TRY(key);
    manager_->apply(status);
    if (!manager_->should_run()) return {};
    auto database = open_activity_db(*folder / "activity.db", *key);
    TAVRELO_TRY(database);
    return record_runtime_health(database->connection(), "running", std::nullopt, clock_.now());
  }();
  if (!checked.ok()) {
    log::warn(log_target, "Activity worker production start skipped error_code=" + checked.error_text());
    return;
  }
  if (manager_->should_run() && start_worker_ && manager_->claim_worker()) {
    start_worker_(manager_, std::move(*key));
  }
}

}  // namespace tavrelo::activity
