#include "services/statistics/experience.h"

#include <gmock/gmock.h>

#include "database/shared_connection.h"
#include "services/statistics/statistics_fixture.h"
#include "support/shared_sql.h"

namespace tavrelo::testing {
namespace {

using ::testing::IsEmpty;
using statistics::XpSummary;

class Experience : public StatisticsFixture {
 protected:
  XpSummary summary() {
    auto xp = database::shared_connection().with_connection(
        [](database::Connection& connection) { return statistics::compute_daily_xp(connection); });
    EXPECT_TRUE(xp.ok()) << (xp.ok() ? "" : xp.error_text());
    return xp.ok() ? *xp : XpSummary{};
  }
  std::uint32_t xp_of(std::string_view feature) {
    const auto all = summary().xp_by_feature;
    auto found = all.find(std::string(feature));
    return found == all.end() ? 0 : found->second;
  }
};

TEST_F(Experience, EmptyHistoryHoldsOnlyTheZeroBonus) {
  const XpSummary empty = summary();
  EXPECT_EQ(empty.total_xp, 0u);
  EXPECT_THAT(empty.active_days, IsEmpty());
  EXPECT_THAT(empty.features, IsEmpty());
  EXPECT_EQ(empty.xp_by_feature, (std::map<std::string, std::uint32_t>{{"cross_feature", 0}}));
}

TEST_F(Experience, ExpansionsEarnTwoEachUpToOneHundredTwentyADay) {
  expansions("2025-03-03T09:00:00+00:00", 50);
  expansions("2025-03-04T09:00:00+00:00", 70);
  const XpSummary xp = summary();
  EXPECT_EQ(xp.xp_by_feature.at("tavrelo"), 100u + 120u);
  EXPECT_EQ(xp.xp_by_feature.at("cross_feature"), 20u);
  EXPECT_EQ(xp.total_xp, 240u);
  EXPECT_EQ(xp.active_days.size(), 2u);
}

TEST_F(Experience, DailyCapsApplyPerDayFeatureActionAndOutcome) {
  event({.occurred_at = "2025-03-03T09:00:00Z", .feature = "tavrelo", .action = "snippet_created"}, 2);
  event({.occurred_at = "2025-03-04T09:00:00Z", .feature = "tavrelo", .action = "snippet_created"}, 2);
  event({.occurred_at = "2025-03-04T09:00:00Z", .feature = "vozuvivavi", .action = "search_completed"}, 40);
  event({.occurred_at = "2025-03-04T09:00:00Z",
         .feature = "vozuvivavi",
         .action = "search_completed",
         .outcome = "failure"},
        40);
  const XpSummary xp = summary();
  EXPECT_EQ(xp.xp_by_feature.at("tavrelo"), 24u + 24u);
  EXPECT_EQ(xp.xp_by_feature.at("vozuvivavi"), 60u + 10u);
}

TEST_F(Experience, ActionPointsTable) {
  struct Case {
    std::string_view action;
    std::string_view outcome;
    std::uint32_t count;
    std::int64_t focus_ms;
    std::uint32_t xp;
  };
  const Case cases[] = {
      {"snippet_created", "success", 4, 0, 36},
      {"snippet_updated", "success", 1, 0, 4},
      {"clipboard_reused", "success", 100, 0, 45},
      {"ai_turn_completed", "success", 21, 0, 120},
      {"ai_turn_failed", "failure", 9, 0, 5},
      {"search_completed", "empty", 40, 0, 60},
      {"search_completed", "failure", 40, 0, 10},
      {"companion_session_started", "success", 3, 0, 10},
      {"journal_generated", "success", 5, 0, 20},
      {"task_completed_p1", "success", 11, 0, 500},
      {"task_completed_p4", "success", 21, 0, 100},
      {"tracker_day_summarized", "success", 1, 7'200'000, 32},
      {"tracker_day_summarized", "success", 3, 9 * 3'600'000LL, 68},
      {"tracker_day_summarized", "success", 1, 0, 20},
      {"tracker_day_summarized", "success", 1, -5'000'000, 20},
      {"snippet_expanded", "success", 50, 0, 0},
      {"clipboard_captured", "success", 50, 0, 0},
      {"mfa_triggered", "success", 50, 0, 0},
      {"not_an_action", "success", 50, 0, 0},
      {"task_completed_p1", "success", 4'294'967'295u, 0, 500},  // the product saturates first
  };
  for (const auto& c : cases)
    EXPECT_EQ(statistics::action_xp(c.action, c.outcome, c.count, c.focus_ms), c.xp) << c.action << " " << c.count;
}

TEST_F(Experience, DaysWithoutEarningEventsAreNotActiveEvenWithSupportFlags) {
  event({.occurred_at = "2025-03-03T09:00:00Z", .action = "clipboard_captured", .support_context = 1}, 30);
  event({.occurred_at = "2025-03-03T09:00:00Z", .feature = "tavrelo", .action = "snippet_expanded",
         .support_context = 1});
  EXPECT_EQ(summary().total_xp, 0u);
  EXPECT_THAT(summary().active_days, IsEmpty());
}

TEST_F(Experience, SupportEventsInEarningGroupsAddUpToTwentyADay) {
  event({.occurred_at = "2025-03-03T09:00:00Z", .support_context = 1}, 25);  // clipboard reuse: 45 capped
  event({.occurred_at = "2025-03-04T09:00:00Z", .support_context = 1}, 5);
  EXPECT_EQ(xp_of("cross_feature"), 20u + 5u + 2 * 10u);
}

TEST_F(Experience, DayBoundariesAreLocal) {
  ScopedTimeZone jakarta("Asia/Jakarta");
  expansion("2025-03-03T16:30:00+00:00");  // 23:30 local on the 3rd
  expansion("2025-03-03T17:30:00+00:00");  // 00:30 local on the 4th
  EXPECT_EQ(summary().active_days.size(), 2u);
}

TEST_F(Experience, AnUnreadableDayFailsTheComputation) {
  execute_shared_sql("INSERT INTO usage_events (snippet_uuid, snippet_keyword, snippet_name, "
                              "snippet_char_count, triggered_at) VALUES ('u', 'k', 'n', 1, 'yesterday')");
  auto xp = database::shared_connection().with_connection(
      [](database::Connection& connection) { return statistics::compute_daily_xp(connection); });
  ASSERT_FALSE(xp.ok());
  EXPECT_THAT(xp.error_text(), ::testing::StartsWith("Invalid column type Null at index: 0"));
}

}  // namespace
}  // namespace tavrelo::testing
