#include "services/statistics/achievements.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "services/statistics/statistics_fixture.h"
#include "support/shared_sql.h"

namespace tavrelo::testing {
namespace {

using ::testing::Contains;
using ::testing::Not;

class Achievements : public StatisticsFixture {
 protected:
  Json progress() { return ok("get_achievement_progress"); }
  Json unlocked() { return ok("get_gamification_state")["unlocked_achievements"]; }
};

TEST_F(Achievements, ProgressListsAllThirtyFiveInIdOrder) {
  const Json all = progress();
  std::vector<std::string> ids;
  for (const auto& [id, entry] : all.items()) ids.push_back(id);
  ASSERT_EQ(ids.size(), 35u);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(ids.front(), "active_100");
  EXPECT_EQ(ids.back(), "xp_10k");
  EXPECT_EQ(all["first_blood"], Json::parse(R"({"current":0,"target":1})"));
  EXPECT_EQ(all["wordsmith"], Json::parse(R"({"current":0,"target":50000})"));
}

TEST_F(Achievements, FocusHoursCountWholeHoursOnly) {
  event({.occurred_at = "2025-03-04T09:00:00Z",
         .feature = "activity_tracker",
         .action = "tracker_day_summarized",
         .focus_duration_ms = std::to_string((24 * 60 + 59) * 60'000LL)});
  EXPECT_EQ(progress()["focus_foundation"], Json::parse(R"({"current":24,"target":25})"));
  EXPECT_THAT(unlocked(), Not(Contains("focus_foundation")));

  event({.occurred_at = "2025-03-04T10:00:00Z",
         .feature = "activity_tracker",
         .action = "tracker_day_summarized",
         .focus_duration_ms = "60000"});
  EXPECT_THAT(unlocked(), Contains("focus_foundation"));
}

TEST_F(Achievements, TenExpansionsWithinExactlyThreeHundredSecondsAreABurst) {
  struct Case {
    std::string last;
    bool unlocked;
  };
  for (const Case& c : {Case{"2025-03-04T09:05:00+00:00", true}, Case{"2025-03-04T09:05:01+00:00", false}}) {
    execute_shared_sql("DELETE FROM usage_events");
    execute_shared_sql("DELETE FROM user_achievements");
    expansion("2025-03-04T09:00:00+00:00");
    expansions("2025-03-04T09:02:00+00:00", 8);
    expansion(c.last);
    EXPECT_EQ(progress()["speed_demon"]["current"], c.unlocked ? 1 : 0) << c.last;
    const Json ids = unlocked();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "speed_demon") != ids.end(), c.unlocked) << c.last;
  }
}

TEST_F(Achievements, UnlocksStayWhenTheMeasureFallsBack) {
  for (int i = 0; i < 50; ++i) snippet({.uuid = "s" + std::to_string(i)});
  EXPECT_THAT(unlocked(), Contains("collector"));
  execute_shared_sql("DELETE FROM snippets");
  EXPECT_THAT(unlocked(), Contains("collector"));
  EXPECT_EQ(progress()["collector"], Json::parse(R"({"current":0,"target":50})"));
}

TEST_F(Achievements, MeasuresReadTasksVaultAndActionCounts) {
  for (int i = 0; i < 10; ++i) completed_task("2025-03-04T09:00:00+00:00");
  completed_task("2025-03-04T09:00:00+00:00", /*deleted=*/true);
  execute_shared_sql("INSERT INTO mfa_accounts (uuid, alias, account_name, usage_count, created_at) "
                     "VALUES ('a1', 'one', 'x', 30, 0)");
  execute_shared_sql("INSERT INTO mfa_accounts (uuid, alias, account_name, usage_count, created_at, deleted_at) "
                     "VALUES ('a2', 'two', 'x', 25, 0, 1)");
  event({.occurred_at = "2025-03-04T09:00:00Z", .feature = "ai_chat", .action = "ai_response_inserted"}, 3);
  event({.occurred_at = "2025-03-04T09:00:00Z", .feature = "ai_companion", .action = "ai_response_inserted",
         .outcome = "failure"},
        2);
  const Json all = progress();
  EXPECT_EQ(all["task_doer"]["current"], 10);
  EXPECT_EQ(all["vault_keeper"]["current"], 55);
  EXPECT_EQ(all["security_rookie"]["current"], 1);
  EXPECT_EQ(all["ai_inserter"]["current"], 5);
  EXPECT_EQ(all["feature_explorer"]["current"], 2);
  EXPECT_THAT(unlocked(), ::testing::IsSupersetOf({"task_doer", "vault_keeper", "security_rookie"}));
}

TEST_F(Achievements, AMissingTableCountsZeroInsteadOfFailing) {
  execute_shared_sql("DROP TABLE mfa_accounts");
  expansion("2025-03-05T08:00:00+00:00");
  const Json all = progress();
  EXPECT_EQ(all["vault_keeper"]["current"], 0);
  EXPECT_EQ(all["first_blood"]["current"], 1);
}

}  // namespace
}  // namespace tavrelo::testing
