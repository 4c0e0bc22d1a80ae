#include "services/statistics/analytics_summary.h"

#include <gmock/gmock.h>

#include "database/shared_connection.h"
#include "services/statistics/stats_worker.h"
#include "services/statistics/statistics_fixture.h"
#include "support/shared_sql.h"

namespace tavrelo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class AnalyticsSummary : public StatisticsFixture {};

TEST_F(AnalyticsSummary, EmptyLedgerGivesZerosAndOnlyTheTasksCount) {
  EXPECT_EQ(ok("get_statistics_overview", {{"range", "days7"}}),
            Json::parse(R"({"meaningful_actions":0,"total_quantity":0,"total_characters":0,
                "total_focus_duration_ms":0,"active_days":0,"feature_counts":{"tasks":0}})"));
  EXPECT_EQ(ok("get_statistics_breakdown", {{"range", "all"}})["features"], Json::object());
}

TEST_F(AnalyticsSummary, RollingWindowComparesStoredTextWithTheStart) {
  // The start of days7 is 2025-02-26T10:00:00+00:00.
  event({.occurred_at = "2025-02-26T09:59:00+00:00"});  // 7 days and 1 minute ago
  event({.occurred_at = "2025-02-26T11:00:00+00:00"});  // 6 days 23 hours ago
  event({.occurred_at = "2025-02-26T16:30:00+07:00"});  // 09:30 UTC, but its text sorts after the start
  const Json overview = ok("get_statistics_overview", {{"range", "days7"}});
  EXPECT_EQ(overview["meaningful_actions"], 2);
  EXPECT_EQ(ok("get_statistics_overview", {{"range", "all"}})["meaningful_actions"], 3);
}

TEST_F(AnalyticsSummary, ActiveDaysAreUtcDates) {
  ScopedTimeZone jakarta("Asia/Jakarta");
  event({.occurred_at = "2025-03-03T23:30:00Z"});
  event({.occurred_at = "2025-03-04T00:30:00Z"});
  event({.occurred_at = "2025-03-04T16:30:00Z"});  // the 4th in UTC, the 5th in Jakarta
  EXPECT_EQ(ok("get_statistics_overview", {{"range", "all"}})["active_days"], 2);
}

TEST_F(AnalyticsSummary, BreakdownFiguresPerFeatureAndAction) {
  event({.occurred_at = "2025-03-04T09:00:00Z", .feature = "ai_chat", .action = "ai_turn_completed",
         .character_count = 10, .duration_ms = "100", .result_count = "3", .support_context = 1});
  event({.occurred_at = "2025-03-04T09:01:00Z", .feature = "ai_chat", .action = "ai_turn_failed",
         .outcome = "failure", .character_count = 5, .support_context = 1});
  event({.occurred_at = "2025-03-04T09:02:00Z", .feature = "ai_chat", .action = "ai_turn_completed",
         .outcome = "empty", .character_count = 7, .focus_duration_ms = "900", .duration_ms = "50"});
  event({.occurred_at = "2025-03-04T09:03:00Z", .feature = "clipboard", .action = "clipboard_captured"});
  const Json breakdown = ok("get_statistics_breakdown", {{"range", "days30"}});
  EXPECT_EQ(breakdown["features"]["ai_chat"], Json::parse(R"({"events":3,"quantity":3,"characters":22,
      "active_days":1,"successes":1,"failures":1,"empty_results":1,"support_actions":2,"support_characters":15,
      "support_successes":1,"support_failures":1,"support_total_duration_ms":100,"support_duration_samples":1,
      "total_duration_ms":150,"duration_samples":2,"total_focus_duration_ms":900,"total_results":3,
      "result_samples":1,"action_counts":{"ai_turn_completed":2,"ai_turn_failed":1},
      "action_character_counts":{"ai_turn_completed":17,"ai_turn_failed":5}})"));
  EXPECT_EQ(breakdown["features"]["clipboard"]["support_actions"], 0);
  EXPECT_EQ(breakdown["overview"]["feature_counts"], Json::parse(R"({"ai_chat":3,"clipboard":1,"tasks":0})"));
}

TEST_F(AnalyticsSummary, TheTasksKeyHoldsCompletedTasksInTheRange) {
  event({.occurred_at = "2025-03-04T09:00:00Z", .feature = "tasks", .action = "task_created"}, 4);
  completed_task("2025-03-04T09:00:00+00:00");
  completed_task("2025-01-01T09:00:00+00:00");
  const Json breakdown = ok("get_statistics_breakdown", {{"range", "days7"}});
  EXPECT_EQ(breakdown["overview"]["feature_counts"]["tasks"], 1);
  EXPECT_EQ(breakdown["features"]["tasks"]["events"], 4);
  EXPECT_EQ(ok("get_statistics_overview", {{"range", "all"}})["feature_counts"]["tasks"], 2);
}

TEST_F(AnalyticsSummary, RangeIsDecodedStrictly) {
  EXPECT_EQ(ok("get_statistics_overview", {{"range", {{"days90", nullptr}}}})["meaningful_actions"], 0);
  for (const Json& bad : {Json("week"), Json("Days7"), Json(7)}) {
    auto answer = call("get_statistics_breakdown", {{"range", bad}});
    ASSERT_FALSE(answer.ok()) << bad;
    EXPECT_THAT(answer.error_text(), HasSubstr("get_statistics_breakdown")) << bad;
    EXPECT_THAT(answer.error_text(), HasSubstr("range")) << bad;
  }
  EXPECT_FALSE(call("get_statistics_overview").ok());
}

TEST_F(AnalyticsSummary, UiEventsAreRecordedOnceAndChecked) {
  Json event = {{"event_id", "ui:4f0c1f4e-2d7b-4c36-9a54-0c1f2b3a4d5e"},
                {"occurred_at", "2025-03-05T09:59:00.123Z"},
                {"feature", "journal"},
                {"action", "journal_opened"},
                {"outcome", "success"},
                {"source_id", "journal:" + std::string(64, 'a')},
                {"surface", "journal"},
                {"quantity", 1},
                {"character_count", 12},
                {"support_context", false},
                {"legacy", false}};
  EXPECT_EQ(ok("record_ui_analytics_event", {{"event", event}}), true);
  EXPECT_EQ(ok("record_ui_analytics_event", {{"event", event}}), false);
  EXPECT_THAT(first_column_texts("SELECT action || '/' || character_count FROM analytics_events"),
              ElementsAre("journal_opened/12"));

  struct Case {
    const char* key;
    Json value;
    std::string expected;  // the error text starts with it; empty: the router's argument error
  };
  const Case cases[] = {
      {"feature", "notes", ""},
      {"support_context", nullptr, ""},
      {"source_id", "task:abc", "ANALYTICS_SOURCE_ID_NOT_OPAQUE"},
      {"occurred_at", "2025-03-05", "ANALYTICS_TIMESTAMP_INVALID"},
      {"quantity", -1, "ANALYTICS_METRIC_OUT_OF_RANGE"},
  };
  for (const auto& c : cases) {
    Json changed = event;
    changed["event_id"] = std::string("ui:") + c.key;
    if (c.value.is_null())
      changed.erase(c.key);
    else
      changed[c.key] = c.value;
    auto answer = call("record_ui_analytics_event", {{"event", changed}});
    ASSERT_FALSE(answer.ok()) << c.key;
    if (c.expected.empty()) {
      EXPECT_THAT(answer.error_text(), HasSubstr("record_ui_analytics_event")) << c.key;
      EXPECT_THAT(answer.error_text(), HasSubstr("event")) << c.key;
    } else {
      EXPECT_EQ(answer.error_text(), c.expected) << c.key;
    }
  }
  EXPECT_EQ(first_column_texts("SELECT COUNT(*) FROM analytics_events"), std::vector<std::string>{"1"});
}

TEST_F(AnalyticsSummary, WorkerAndStorageFailuresReachThePage) {
  statistics::set_stats_worker_failure("worker lost");
  auto failed = call("get_statistics_overview", {{"range", "all"}});
  statistics::set_stats_worker_failure(std::nullopt);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error_text(), "Stats task panicked: worker lost");

  database::shared_connection().clear();
  for (const char* command : {"get_gamification_state", "get_achievement_progress", "get_peak_hour"}) {
    auto closed = call(command);
    ASSERT_FALSE(closed.ok()) << command;
    EXPECT_EQ(closed.error_text(), "Database not initialized") << command;
  }
  auto closed = call("get_statistics_breakdown", {{"range", "all"}});
  ASSERT_FALSE(closed.ok());
  EXPECT_EQ(closed.error_text(), "Database not initialized");
}

}  // namespace
}  // namespace tavrelo::testing
