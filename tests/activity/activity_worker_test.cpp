#include "activity/worker/activity_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <future>
#include <thread>

#include "activity/input_counters.h"
#include "activity/runtime/runtime_control.h"
#include "activity/store/activity_database.h"
#include "activity/worker/worker_pacing.h"
#include "activity_rows.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "fakes/fake_model_server.h"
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

// Switching tracking off while the worker pauses between ticks ends the worker at once: no tick
// (no capture) follows, however long the pause had to run.
TEST(ActivityWorkerLoop, AStopDuringThePauseEndsTheWorkerWithoutAnotherTick) {
  ManualClock clock;
  ActivityWorkerManager manager;
  manager.apply({true, true, true, true, std::nullopt});
  manager.claim_worker();
  std::atomic<int> ticks{0};
  runtime::AbortHandle abort;
  std::thread worker([&] {
    activity_worker_loop(
        manager,
        [&]() -> Result<bool> {
          ++ticks;
          return true;
        },
        clock, abort);
  });
  EXPECT_TRUE(testing::eventually([&] { return clock.waiting() > 0; })) << "the worker never paused";
  manager.stop("disabled_by_user");
  EXPECT_TRUE(testing::eventually([&] { return !manager.worker_active(); })) << "the worker kept pausing";
  if (manager.worker_active()) abort.abort();
  worker.join();
  EXPECT_EQ(ticks.load(), 1);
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
    WorkerServices chosen{platform_, clock_, [dir = temp_ / "data"] { return dir; }};
    chosen.reflection_settings = [this] { return reflection_; };
    chosen.working_directory = [dir = temp_.path()] { return dir; };
    chosen.generate_journal_for_date = generate_;
    chosen.runtime = runtime_;
    chosen.days_in_progress = days_in_progress_;
    return chosen;
  }
  void sql(const std::string& statements) {
    auto db = open_activity_db(activity_db_path(temp_ / "data").value(), key_);
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE(db->connection().execute(statements).ok()) << db->connection().error_text();
  }
  std::string text(const std::string& query) {
    auto db = open_activity_db(activity_db_path(temp_ / "data").value(), key_);
    if (!db) return "no database";
    auto statement = db->connection().prepare(query);
    if (!statement || !statement->step().value_or(false)) return "no row";
    return statement->column_text(0);
  }
  long screenshot_files() const {
    const auto folder = temp_ / "data" / "screenshots";
    if (!std::filesystem::exists(folder)) return 0;
    return std::distance(std::filesystem::directory_iterator(folder), {});
  }
  static std::string chat_reply(const std::string& content) {
    return fakes::FakeJson{{"message", {{"role", "assistant"}, {"content", content}}}, {"done", true}}.dump();
  }
  static ReflectionSettings model_settings(const fakes::FakeModelServer& model) {
    ReflectionSettings settings;
    settings.client.base_url = settings.client.required_prefix = model.base_url();
    settings.client.model = "llama3";
    return settings;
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
  fakes::FakeModelServer model_;
  ReflectionSettings reflection_ = model_settings(model_);
  GenerateJournalForDate generate_;
  runtime::Runtime* runtime_ = nullptr;
  std::shared_ptr<JournalDaysInProgress> days_in_progress_ = std::make_shared<JournalDaysInProgress>();
};

TEST_F(ActivityWorkerTickTest, ATickTurnsItsScreenshotsIntoASessionAndProcessedRowsEvenWithoutAModel) {
  // The default address of the model server is refused: no journal, but everything else.
  reflection_ = ReflectionSettings{};
  record_keystroke(false);
  EXPECT_EQ(activity_worker_tick(key_, state_, services()).value(), false);
  EXPECT_EQ(count("SELECT COUNT(*) FROM processing_queue WHERE status = 'processed'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM processing_queue WHERE status = 'pending'"), 0);
  EXPECT_EQ(screenshot_files(), 0);  // the screenshot and its thumbnail
  EXPECT_EQ(
      count("SELECT COUNT(*) FROM derived_sessions WHERE project_tag = 'notes.exe' AND "
            "focus_session_type = 'light_work' AND context_switch_count = 1 AND blocker_signal IS NULL"),
      1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM runtime_health WHERE activity_status = 'running' AND "
                  "last_error_code IS NULL AND pending_count = 0"),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM journals"), 0);
  EXPECT_TRUE(model_.requests().empty());

  // The same screen while idle is not queued again, so this tick writes no session.
  EXPECT_EQ(activity_worker_tick(key_, state_, services()).value(), true);
  EXPECT_EQ(count("SELECT COUNT(*) FROM raw_events"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM derived_sessions"), 1);
}

TEST_F(ActivityWorkerTickTest, PendingRowsPastTheirDayAreDeletedInsteadOfSent) {
  ASSERT_TRUE(activity_worker_tick(key_, state_, services()).ok());
  const auto sessions = count("SELECT COUNT(*) FROM derived_sessions");
  const std::string stale(64, 'e');
  ASSERT_TRUE(ScreenshotFiles(temp_ / "data", key_)
                  .write(screenshot_file_name(stale), std::vector<std::uint8_t>{1})
                  .ok());
  sql("INSERT INTO processing_queue (screenshot_ref_hash, status, retry_count, created_at, updated_at, "
      "expires_at, privacy_level) VALUES ('" +
      stale +
      "', 'pending', 0, '2026-03-09T08:00:00Z', "
      "'2026-03-09T08:00:00Z', '2026-03-10T08:00:00Z', 'safe')");
  ASSERT_TRUE(activity_worker_tick(key_, state_, services()).ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM processing_queue WHERE status = 'deleted'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM derived_sessions"), sessions);
  EXPECT_EQ(screenshot_files(), 0);
}

TEST_F(ActivityWorkerTickTest, AnAcceptedJournalIsStoredPendingWithItsEvidenceLinks) {
  model_.script_once("/api/chat", {200, chat_reply("Aku menulis catatan.")});
  model_.script_once(
      "/api/chat",
      {200,
       chat_reply(
           R"({"date":"2026-03-10","truth_score":77,"dominant_state":"light_work",)"
           R"("what_i_did":["I wrote notes"],"evidence_links":[)"
           R"({"claim_id":"c1","source_type":"raw_tracker","source_key":"title","source_value":"Bank",)"
           R"("timestamp_start":"2026-01-01T00:00:00Z","timestamp_end":"2026-01-01T00:00:00Z",)"
           R"("confidence":0.8,"privacy_level":"sensitive"},)"
           R"({"claim_id":"c2","source_type":"derived_tracker","source_key":"app","source_value":"notes",)"
           R"("timestamp_start":"2026-01-01T00:00:00Z","timestamp_end":"2026-01-01T00:00:00Z",)"
           R"("confidence":0.5,"privacy_level":"safe"}]})")});
  record_keystroke(false);
  ASSERT_TRUE(activity_worker_tick(key_, state_, services()).ok());

  const auto hash = text("SELECT screenshot_ref_hash FROM processing_queue WHERE status = 'processed'");
  EXPECT_EQ(text("SELECT id || '|' || date || '|' || truth_score || '|' || dominant_state || '|' || "
                 "rendered_markdown || '|' || created_at FROM journals"),
            hash + "|2026-03-10|77|light_work|pending|2026-03-10T09:00:00+00:00");
  EXPECT_EQ(
      text("SELECT group_concat(claim_id || ':' || source_type || ':' || ifnull(source_value, 'NULL') || "
           "':' || timestamp_start || ':' || confidence || ':' || privacy_level, ' ') FROM evidence_links "
           "WHERE journal_id = '" +
           hash + "'"),
      "c1:raw_tracker:NULL:2026-03-10T09:00:00+00:00:0.8:sensitive "
      "c2:derived_tracker:notes:2026-03-10T09:00:00+00:00:0.5:safe");
  const auto sent = model_.requests_to("/api/chat");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].json()["messages"][1]["images"].size(), 1u);
  EXPECT_EQ(screenshot_files(), 0);
}

TEST_F(ActivityWorkerTickTest, ThePromptShowsTwentyEventsTheNewestTopicAndCorrectionsTheSessionTwoHundred) {
  reflection_ = ReflectionSettings{};  // the first tick only creates the database
  ASSERT_TRUE(activity_worker_tick(key_, state_, services()).ok());
  {
    auto db = open_activity_db(activity_db_path(temp_ / "data").value(), key_).value();
    for (int i = 0; i < 250; ++i) {
      RawActivityEvent event = tests::sample("2026-03-10T04:00:00Z", i % 2 == 0 ? "code" : "term");
      event.timestamp_start += std::chrono::minutes(i);
      event.timestamp_end = event.created_at = event.timestamp_start;
      tests::insert_event(db.connection(), event);
    }
    ASSERT_TRUE(
        db.connection()
            .execute("DELETE FROM derived_sessions; INSERT INTO derived_sessions (id, session_start, "
                     "session_end, focus_session_type, topic_cluster) VALUES "
                     "('old', '2026-03-10T01:00:00Z', '2026-03-10T02:00:00Z', 'light_work', 'stale'), "
                     "('new', '2026-03-10T02:00:00Z', '2026-03-10T03:00:00Z', 'light_work', 'parser'); "
                     "INSERT INTO user_corrections (journal_id, correction_type, old_value, new_value, "
                     "created_at) VALUES ('j', 'claim', 'I slept', 'I coded', '2026-03-10T03:00:00Z')")
            .ok());
  }
  record_keystroke(false);
  ASSERT_TRUE(desktop_->set_window_area(desktop_->focused_app()->window, {10, 10, 90, 70}));  // a new screen
  model_.script_once("/api/chat", {200, chat_reply("Aku.")});
  reflection_ = model_settings(model_);
  ASSERT_TRUE(activity_worker_tick(key_, state_, services()).ok());

  const auto sent = model_.requests_to("/api/chat");
  ASSERT_FALSE(sent.empty());
  const std::string prompt = sent[0].json()["messages"][1]["content"];
  EXPECT_NE(prompt.find("User Corrections (Do NOT repeat these false claims):\n- Mistake: 'I slept'."),
            std::string::npos);
  EXPECT_NE(prompt.find("cross-app topic: [parser]"), std::string::npos);
  const auto events_start = prompt.find("Recent events context: ") + 23;
  const auto events = fakes::FakeJson::parse(
      prompt.substr(events_start, prompt.find("]\n", events_start) + 1 - events_start));
  ASSERT_EQ(events.size(), 20u);
  EXPECT_LT(events.front()["created_at"].get<std::string>(), events.back()["created_at"].get<std::string>());

  // The new session starts at the oldest of the 200 newest events, the tick's own samples included.
  const auto own = count("SELECT COUNT(*) FROM raw_events WHERE created_at >= '2026-03-10T09'");
  EXPECT_EQ(text("SELECT session_start FROM derived_sessions WHERE id NOT IN ('old', 'new')"),
            format_rfc3339(tests::at("2026-03-10T04:00:00Z") + std::chrono::minutes(250 - (200 - own))));
}

TEST_F(ActivityWorkerTickTest, StartsOneBackfillForPastDaysWithoutAJournalAndNotAgainWhileItRuns) {
  ASSERT_TRUE(activity_worker_tick(key_, state_, services()).ok());
  {
    auto db = open_activity_db(activity_db_path(temp_ / "data").value(), key_).value();
    for (int i = 0; i < 21; ++i) {
      tests::insert_event(db.connection(), tests::sample("2026-03-08T10:00:00Z", "code"));
      tests::insert_event(db.connection(), tests::sample("2026-03-07T10:00:00Z", "code"));
    }
  }
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::mutex mutex;
  std::vector<std::string> generated;
  generate_ = [&](const ActivityKey& key, const std::filesystem::path& path, dates::Date day) -> Status {
    EXPECT_EQ(key.bytes(), key_.bytes());
    EXPECT_EQ(path, activity_db_path(temp_ / "data").value());
    {
      std::lock_guard lock(mutex);
      generated.push_back(dates::format_iso_date(day));
    }
    released.wait();
    return {};
  };
  runtime::Runtime runtime(1, 2, clock_);
  runtime_ = &runtime;
  ASSERT_TRUE(activity_worker_tick(key_, state_, services()).ok());
  ASSERT_TRUE(testing::eventually([&] {
    std::lock_guard lock(mutex);
    return !generated.empty();
  }));
  // While the first day is generated, a tick starts no second task for the same days.
  ASSERT_TRUE(activity_worker_tick(key_, state_, services()).ok());
  release.set_value();
  runtime.wait_idle();
  EXPECT_EQ(generated, (std::vector<std::string>{"2026-03-08", "2026-03-07"}));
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
