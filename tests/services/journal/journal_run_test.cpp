#include "services/journal/journal_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "commands/activity/journal_commands.h"
#include "commands/router/router.h"
#include "database/analytics/analytics_ids.h"
#include "journal_fixture.h"
#include "snippets/snippet_hooks.h"
#include "support/eventually.h"

namespace tavrelo::journal::tests {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

// The completion events, each with whether the guard was still up when it was sent.
class CompletionSink final : public services::EventSink {
 public:
  struct Seen {
    std::string name;
    Json payload;
    bool generating;
  };
  void emit_all(std::string_view event, const Json& payload) override {
    std::lock_guard lock(mutex_);
    seen_.push_back({std::string(event), payload, is_journal_generating()});
  }
  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
};

class JournalRunTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    services::set_event_sink(sink_);
    auto registry = std::make_shared<commands::CommandRegistry>();
    commands::register_journal_commands(*registry);
    router_ = std::make_unique<commands::Router>(std::move(registry), runtime_);
  }
  void TearDown() override {
    EXPECT_TRUE(testing::eventually([] { return !is_journal_generating(); }));
    runtime::process_runtime().wait_idle();
    services::set_event_sink(nullptr);
    JournalTest::TearDown();
  }

  Result<Json> call(const std::string& command, Json args = Json::object()) {
    return router_->invoke_and_wait({"main", command, std::move(args)});
  }
  bool completed() { return !sink_->seen().empty(); }

  std::shared_ptr<CompletionSink> sink_ = std::make_shared<CompletionSink>();
  runtime::Runtime runtime_{2, 2};
  std::unique_ptr<commands::Router> router_;
};

TEST_F(JournalRunTest, OneRunAtATimeAnnouncedOnceAfterTheGuardDrops) {
  server_.set_reply_delay("/api/generate", 300ms);
  reply_with({"A day.", "Title", "🎯"});
  EXPECT_EQ(call("is_journal_generating").value(), Json(false));
  ASSERT_EQ(call("generate_journal_now").value(), Json(nullptr));
  EXPECT_EQ(call("is_journal_generating").value(), Json(true));
  for (const char* again : {"generate_journal_now", "trigger_journal_generation"}) {
    const auto refused = call(again);
    ASSERT_FALSE(refused.ok()) << again;
    EXPECT_EQ(refused.error_text(), "Journal generation is already in progress");
  }

  ASSERT_TRUE(testing::eventually([&] { return completed(); }, 30s));
  runtime::process_runtime().wait_idle();
  const auto seen = sink_->seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "journal-generation-complete");
  EXPECT_EQ(seen[0].payload, (Json{{"success", true}, {"error", nullptr}}));
  EXPECT_FALSE(seen[0].generating);
  EXPECT_EQ(call("is_journal_generating").value(), Json(false));
  EXPECT_EQ(activity_texts("SELECT title FROM journals WHERE id = 'manual_1772409600'"), Texts{"Title"});

  // The guard is free again: the trigger command starts the next run.
  server_.set_reply_delay("/api/generate", 0ms);
  reply_with({"Again.", "Title", "🎯"});
  ASSERT_EQ(call("trigger_journal_generation").value(), Json(nullptr));
  ASSERT_TRUE(testing::eventually([&] { return sink_->seen().size() == 2; }, 30s));
}

// The backfill leaves the day the started run writes to that run; once the run is over, the day
// is the backfill's again.
TEST_F(JournalRunTest, TheBackfillLeavesTheStartedRunsDayToIt) {
  server_.set_reply_delay("/api/generate", 300ms);
  reply_with({"A day.", "Title", "🎯"});
  ASSERT_EQ(call("generate_journal_now").value(), Json(nullptr));
  EXPECT_TRUE(generate_journal_unless_running(*key_, db_path_, march(2)).ok());
  ASSERT_TRUE(testing::eventually([&] { return completed(); }, 30s));
  EXPECT_EQ(generate_bodies().size(), 3u) << "the backfill asked the model too";

  server_.set_reply_delay("/api/generate", 0ms);
  reply_with({"Backfilled.", "Later Title", "📓"});
  ASSERT_TRUE(generate_journal_unless_running(*key_, db_path_, march(2)).ok());
  EXPECT_EQ(activity_texts("SELECT title FROM journals WHERE id = 'manual_1772409600'"),
            Texts{"Later Title"});
}

TEST_F(JournalRunTest, AFailedRunSendsItsErrorAndRecordsTheFailure) {
  reply_with({"   "});
  ASSERT_TRUE(start_journal_generation().ok());
  ASSERT_TRUE(testing::eventually([&] { return completed(); }, 30s));
  runtime::process_runtime().wait_idle();
  const auto seen = sink_->seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].payload,
            (Json{{"success", false},
                  {"error",
                   "AI returned an empty response. Ensure Ollama is running and a model is configured."}}));
  EXPECT_FALSE(seen[0].generating);
  EXPECT_EQ(
      testing::first_column_texts("SELECT action || ' ' || outcome || ' ' || (duration_ms IS NOT NULL) FROM "
                                  "analytics_events WHERE source_id = ?1",
                                  {database::opaque_source_id("journal", "2026-03-02")}),
      Texts{"journal_generation_failed failure 1"});
  EXPECT_EQ(activity_texts("SELECT count(*) FROM journals"), Texts{"0"});
}

TEST_F(JournalRunTest, WithoutTheActivityKeyNothingStartsAndTheGuardIsFree) {
  activity::connect_activity_services(nullptr);
  const auto refused = call("generate_journal_now");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "ACTIVITY_KEY_MISSING");
  EXPECT_FALSE(is_journal_generating());
  runtime::process_runtime().wait_idle();
  EXPECT_TRUE(sink_->seen().empty());
}

TEST_F(JournalRunTest, ACorrectionIsStoredWithItsTimeAndCounted) {
  clock_->set_wall_time(parse_rfc3339("2026-03-02T18:30:00+00:00").value());
  ASSERT_EQ(call("submit_journal_correction", {{"journalId", "manual_1"},
                                               {"correctionType", "claim"},
                                               {"oldValue", "I met Ana"},
                                               {"newValue", "I emailed Ana ✉"}})
                .value(),
            Json(nullptr));
  EXPECT_EQ(
      activity_texts("SELECT journal_id || '|' || correction_type || '|' || old_value || '|' || new_value || "
                     "'|' || created_at FROM user_corrections"),
      Texts{"manual_1|claim|I met Ana|I emailed Ana ✉|2026-03-02T18:30:00+00:00"});
  EXPECT_EQ(testing::first_column_texts("SELECT action || ' ' || outcome || ' ' || character_count FROM "
                                        "analytics_events WHERE source_id = ?1",
                                        {database::opaque_source_id("journal", "manual_1")}),
            Texts{"journal_corrected success 15"});

  const auto missing =
      call("submit_journal_correction", {{"journalId", "manual_1"}, {"correctionType", "claim"}});
  EXPECT_FALSE(missing.ok());
}

}  // namespace
}  // namespace tavrelo::journal::tests
