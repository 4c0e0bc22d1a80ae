#include "activity/worker/activity_worker.h"

#include <gtest/gtest.h>

#include <deque>

#include "activity/input_counters.h"
#include "activity/runtime/runtime_control.h"
#include "activity/store/activity_database.h"
#include "activity/worker/worker_pacing.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "memory_credential_store.h"
#include "platform/sim/sim_desktop.h"
#include "support/eventually.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "support/virtual_time_clock.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

using namespace std::chrono_literals;

// Runs the loop over scripted tick outcomes on a clock whose pauses take no real time, and notes
// the clock at every tick.
class ScriptedWorker {
 public:
  explicit ScriptedWorker(std::deque<Result<bool>> outcomes) : outcomes_(std::move(outcomes)) {
    manager_.apply({true, true, true, true, std::nullopt});
    manager_.claim_worker();
  }

  void run() {
    activity_worker_loop(
        manager_, [this] { return tick(); }, clock_, abort_);
  }

  // The pauses between consecutive ticks, in seconds.
  std::vector<long> gaps() const {
    std::vector<long> result;
    for (std::size_t i = 1; i < ticks_.size(); ++i)
      result.push_back(std::chrono::duration_cast<std::chrono::seconds>(ticks_[i] - ticks_[i - 1]).count());
    return result;
  }

  testing::VirtualTimeClock clock_;
  ActivityWorkerManager manager_;

 private:
  Result<bool> tick() {
    ticks_.push_back(clock_.steady_now());
    if (outcomes_.empty()) {
      manager_.stop("script done");
      return true;
    }
    Result<bool> next = std::move(outcomes_.front());
    outcomes_.pop_front();
    return next;
  }

  std::deque<Result<bool>> outcomes_;
  std::vector<Clock::SteadyTime> ticks_;
  runtime::AbortHandle abort_;
};

TEST(ActivityWorkerLoop, PausesTenSecondsForFiveIdleTicksThenThirtyAndFifteenAfterInput) {
  ScriptedWorker worker(
      {Error("SQLITE_BUSY"), true, true, true, true, true, true, false, Error("disk I/O error"), true});
  worker.run();
  // An ordinary failure keeps the pause it found: 30 at the start, 15 after input.
  EXPECT_EQ(worker.gaps(), (std::vector<long>{30, 10, 10, 10, 10, 10, 30, 15, 15, 10}));
  EXPECT_FALSE(worker.manager_.worker_active());
  EXPECT_EQ(worker.manager_.stop_reason(), "script done");
}

TEST(ActivityWorkerLoop, AKeyFailureStopsTheWorkerWithItsTextOtherFailuresAreRetried) {
  const struct {
    const char* error;
    bool stops;
  } cases[] = {
      {"ACTIVITY_KEY_MISSING", true},           {"ACTIVITY_DB_DECRYPTION_FAILED", true},
      {"FAILED_TO_APPLY_ENCRYPTION_KEY", true}, {"FAILED_TO_OPEN_ACTIVITY_DB", false},
      {"activity_key_missing", false},  // the tests are case-sensitive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(is_key_failure(c.error), c.stops);
    ScriptedWorker worker({Error(c.error)});
    worker.run();
    EXPECT_EQ(worker.gaps().size(), c.stops ? 0u : 1u);
    EXPECT_EQ(worker.manager_.stop_reason(), c.stops ? c.error : "script done");
    EXPECT_FALSE(worker.manager_.worker_active());
  }
}

// The real tick on a simulated desktop and an activity database of its own.
class ActivityWorkerTickTest : public ::testing::Test {
 protected:
  ActivityWorkerTickTest() {
    set_process_clock(clock_);
    take_input_counters();
    desktop_->set_monitors({platform::Monitor{"one", {0, 0, 160, 100}, {0, 0, 160, 100}, 1.0, true}});
    platform::sim::AppSetup notes;
    notes.exe_name = "notes.exe";
    notes.title = u"Notes";
    desktop_->create_app(notes);
  }
  ~ActivityWorkerTickTest() override { set_process_clock(std::make_shared<RealClock>()); }

  WorkerServices services() {
    return {platform_, clock_, [dir = temp_ / "data"] { return dir; }};
  }
  // -1 when the database cannot be read (yet).
  std::int64_t count(const std::string& sql, const ActivityKey* key = nullptr) {
    auto db = open_activity_db(activity_db_path(temp_ / "data").value(), key ? *key : key_);
    if (!db) return -1;
    auto query = db->connection().prepare(sql);
    if (!query || !query->step().value_or(false)) return -1;
    return query->column_int64(0);
  }

  testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_ =
      std::make_shared<ManualClock>(parse_rfc3339("2026-03-10T09:00:00Z").value());
  std::shared_ptr<platform::Platform> platform_ = testing::make_sim_platform(temp_, clock_);
  platform::sim::SimDesktop* desktop_ = platform_->sim();
  ActivityKey key_{std::vector<std::uint8_t>(32, 3)};
  CaptureState state_;
};

TEST_F(ActivityWorkerTickTest, ATickSamplesAndExpiresPendingScreenshotsPastTheirDay) {
  record_keystroke(false);
  EXPECT_EQ(activity_worker_tick(key_, state_, services()).value(), false);
  EXPECT_EQ(activity_worker_tick(key_, state_, services()).value(), true);
  EXPECT_EQ(count("SELECT COUNT(*) FROM raw_events"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM processing_queue WHERE status = 'pending'"), 1);
  const auto folder = temp_ / "data" / "screenshots";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

  // A day later the same screen is queued again with input: the expired row goes, its file stays
  // for the new row that shares it.
  clock_->advance(24h + 1s);
  record_keystroke(false);
  EXPECT_EQ(activity_worker_tick(key_, state_, services()).value(), false);
  EXPECT_EQ(count("SELECT COUNT(*) FROM processing_queue WHERE status = 'deleted'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM processing_queue WHERE status = 'pending'"), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

  // Moving the window changes the screen; once that row expires too, nothing is left on disk.
  ASSERT_TRUE(desktop_->set_window_area(desktop_->focused_app()->window, {20, 20, 90, 80}));
  clock_->advance(24h + 1s);
  EXPECT_EQ(activity_worker_tick(key_, state_, services()).value(), true);
  EXPECT_EQ(count("SELECT COUNT(*) FROM processing_queue WHERE status = 'deleted'"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM processing_queue WHERE status = 'pending'"), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(ActivityWorkerTickTest, AnotherKeyFailsTheTickWithADecryptionError) {
  ASSERT_TRUE(activity_worker_tick(key_, state_, services()).ok());
  const ActivityKey other(std::vector<std::uint8_t>(32, 4));
  const auto failed = activity_worker_tick(other, state_, services());
  ASSERT_FALSE(failed.ok());
  EXPECT_TRUE(is_key_failure(failed.error_text())) << failed.error_text();
}

TEST_F(ActivityWorkerTickTest, EnablingTrackingStartsTheWorkerWhoseFirstTickSamplesAtOnce) {
  const auto report = database::initialize_storage(temp_ / "data" / "main");
  ASSERT_TRUE(report.database_ready);
  tests::MemoryCredentialStore credentials;
  {
    runtime::Runtime runtime(1, 1, clock_);
    ActivityRuntime control(*clock_, credentials, temp_ / "data", activity_worker_start(services(), runtime));
    const std::size_t waiting_before = clock_->waiting();
    ASSERT_TRUE(control.enable(true).value().runs());
    const ActivityKey stored(credentials.entries.at("TavreloActivityKey").secret);
    // Read once the worker pauses after its first tick: a reader opening the database while the
    // tick creates it would make that tick fail and wait out its back-off.
    ASSERT_TRUE(testing::eventually([&] { return clock_->waiting() > waiting_before; }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM raw_events WHERE event_type = 'active_window'", &stored), 1);
    EXPECT_TRUE(control.worker_manager().worker_active());
    ASSERT_TRUE(control.disable().ok());
  }  // the runtime's end aborts the worker inside its pause
  database::shared_connection().clear();
  database::record_database_path(std::nullopt);
}

}  // namespace
}  // namespace tavrelo::activity
