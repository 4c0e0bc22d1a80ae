#include "services/statistics/gamification.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "database/shared_connection.h"
#include "services/statistics/experience.h"
#include "services/statistics/streaks.h"
#include "services/statistics/statistics_fixture.h"
#include "support/shared_sql.h"

namespace tavrelo::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using statistics::GamificationState;

class Gamification : public StatisticsFixture {
 protected:
  // The hub context's way: the caller already holds the lock.
  GamificationState recompute_holding_lock() {
    auto state = database::shared_connection().with_connection([&](database::Connection& connection) {
      return statistics::recompute_gamification(connection, clock_->now());
    });
    EXPECT_TRUE(state.ok()) << (state.ok() ? "" : state.error_text());
    return state.ok() ? *state : GamificationState{};
  }
  std::vector<std::string> summary_row() {
    return {first_column_texts("SELECT current_xp || ',' || current_level || ',' || current_streak || ',' || "
                               "longest_streak || ',' || COALESCE(last_active_date, 'NULL') FROM user_gamification "
                               "WHERE id = 1")};
  }
  std::vector<std::string> unlocked_at(std::string_view id) {
    return first_column_texts("SELECT unlocked_at FROM user_achievements WHERE achievement_id = ?1", {id});
  }
};

TEST_F(Gamification, EmptyDatabaseIsLevelOneWithOnlyTheBonusKey) {
  EXPECT_EQ(ok("get_gamification_state"), Json::parse(R"({"current_xp":0,"current_level":1,"current_level_xp":0,
      "next_level_xp":100,"current_streak":0,"longest_streak":0,"xp_by_feature":{"cross_feature":0},
      "unlocked_achievements":[]})"));
  EXPECT_THAT(summary_row(), ElementsAre("0,1,0,0,NULL"));
}

TEST_F(Gamification, OneExpansionTodayEarnsTwelveAndFirstBloodKeepsItsFirstTime) {
  expansion("2025-03-05T08:00:00+00:00");
  const Json first = ok("get_gamification_state");
  EXPECT_EQ(first["current_xp"], 12);
  EXPECT_EQ(first["xp_by_feature"], Json::parse(R"({"cross_feature":10,"tavrelo":2})"));
  EXPECT_EQ(first["current_streak"], 1);
  EXPECT_EQ(first["longest_streak"], 1);
  EXPECT_EQ(first["unlocked_achievements"], Json::array({"first_blood"}));
  EXPECT_THAT(summary_row(), ElementsAre("12,1,1,1,2025-03-05"));
  EXPECT_THAT(unlocked_at("first_blood"), ElementsAre("2025-03-05T10:00:00+00:00"));

  clock_->advance(std::chrono::minutes(90));
  EXPECT_EQ(ok("get_gamification_state"), first);
  EXPECT_THAT(unlocked_at("first_blood"), ElementsAre("2025-03-05T10:00:00+00:00"));
}

TEST_F(Gamification, BothCallersRecomputeWithoutTakingTheLockTwice) {
  expansion("2025-03-05T05:00:00+00:00");
  // The assistant holds the lock while it recomputes; the page's command queues behind it.
  const GamificationState held = recompute_holding_lock();
  EXPECT_EQ(held.current_xp, 12u);
  EXPECT_THAT(held.unlocked_achievements, ElementsAre("early_bird", "first_blood"));

  std::vector<std::future<Result<Json>>> calls;
  for (int i = 0; i < 3; ++i)
    calls.push_back(std::async(std::launch::async, [this] { return call("get_gamification_state"); }));
  const GamificationState again = recompute_holding_lock();
  for (auto& pending : calls) EXPECT_EQ(expect_ok("state", pending.get()), statistics::gamification_state_json(again));
}

TEST_F(Gamification, LevelsFollowTheCurveAndStopAtOneHundred) {
  const std::pair<std::uint32_t, std::uint32_t> levels[] = {
      {0, 1}, {99, 1}, {100, 2}, {282, 2}, {283, 3}, {98'503, 99}, {98'504, 100}, {4'294'967'295u, 100}};
  for (auto [xp, level] : levels) EXPECT_EQ(statistics::level_for_xp(xp), level) << xp;
  const std::pair<std::uint32_t, std::uint32_t> starts[] = {{1, 0},   {2, 100},      {3, 283},     {4, 520},
                                                            {5, 800}, {6, 1'118},    {10, 2'700},  {20, 8'282},
                                                            {50, 34'300}, {99, 97'015}, {100, 98'504}};
  for (auto [level, xp] : starts) EXPECT_EQ(statistics::xp_for_level(level), xp) << level;
  EXPECT_EQ(statistics::next_level_xp(1), 100u);
  EXPECT_EQ(statistics::next_level_xp(100), 98'504u);
}

TEST_F(Gamification, TopLevelShowsItsOwnStartAsTheNext) {
  // 500 P1 completions a day for 200 days: 500 capped XP a day plus the day bonus.
  for (int day = 0; day < 200; ++day) {
    const auto date = statistics::format_iso_date(statistics::add_days(statistics::Date{std::chrono::year{2024} /
                                                                                        1 / 1}, day));
    event({.occurred_at = date + "T12:00:00Z", .feature = "tasks", .action = "task_completed_p1"}, 10);
  }
  const GamificationState state = recompute_holding_lock();
  EXPECT_EQ(state.current_level, 100u);
  EXPECT_EQ(state.current_level_xp, 98'504u);
  EXPECT_EQ(state.next_level_xp, 98'504u);
  EXPECT_THAT(state.unlocked_achievements, Contains("xp_10k"));
  EXPECT_THAT(state.unlocked_achievements, Contains("level_10"));
}

TEST_F(Gamification, WithoutTheSummaryRowTheStateIsReturnedButLevelGoalsStayLocked) {
  execute_shared_sql("DELETE FROM user_gamification");
  for (int day = 1; day <= 28; ++day)
    event({.occurred_at = "2025-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T12:00:00Z",
           .feature = "tasks",
           .action = "task_completed_p1"},
          10);
  const GamificationState state = recompute_holding_lock();
  EXPECT_GT(state.current_xp, 10'000u);
  for (auto id : {"level_5", "level_10", "xp_10k"}) EXPECT_THAT(unlocked_at(id), IsEmpty()) << id;
}

TEST_F(Gamification, AchievementsUnlockedInOnePassAreListedInIdOrder) {
  expansion("2025-03-01T02:00:00+00:00");  // a Saturday night
  expansion("2025-03-01T04:30:00+00:00");
  const GamificationState state = recompute_holding_lock();
  EXPECT_THAT(state.unlocked_achievements, ElementsAre("early_bird", "first_blood", "night_owl", "weekend_warrior"));
}

TEST_F(Gamification, DaysAndStreaksFollowTheLocalZoneAcrossAChangeOfSummerTime) {
  ScopedTimeZone berlin("Europe/Berlin");  // summer time starts 2025-03-30 at 02:00 local
  set_now("2025-03-31T06:00:00Z");
  expansion("2025-03-28T23:30:00+00:00");  // 2025-03-29 00:30 local
  expansion("2025-03-29T22:30:00+00:00");  // 2025-03-29 23:30 local
  expansion("2025-03-30T22:30:00+00:00");  // 2025-03-31 00:30 local (+02:00)
  const GamificationState state = recompute_holding_lock();
  EXPECT_EQ(state.current_streak, 1u);  // 03-29 and 03-31: the 30th is missing
  EXPECT_EQ(state.longest_streak, 1u);
  EXPECT_THAT(summary_row(), ElementsAre("26,1,1,1,2025-03-31"));
}

TEST(Streaks, RunsOfConsecutiveDays) {
  using statistics::Date;
  using namespace std::chrono;
  const auto day = [](int y, unsigned m, unsigned d) { return Date{year{y}, month{m}, std::chrono::day{d}}; };
  struct Case {
    std::set<Date> days;
    Date today;
    statistics::Streaks expected;
  };
  const Case cases[] = {
      {{}, day(2025, 3, 6), {0, 0}},
      {{day(2025, 3, 1), day(2025, 3, 2), day(2025, 3, 3), day(2025, 3, 5)}, day(2025, 3, 6), {1, 3}},
      {{day(2025, 3, 4), day(2025, 3, 5)}, day(2025, 3, 6), {2, 2}},
      {{day(2025, 3, 3), day(2025, 3, 4)}, day(2025, 3, 6), {0, 2}},
      {{day(2024, 12, 31), day(2025, 1, 1)}, day(2025, 1, 1), {2, 2}},
      {{day(2024, 2, 28), day(2024, 2, 29), day(2024, 3, 1)}, day(2024, 3, 2), {3, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(statistics::compute_streaks(c.days, c.today), c.expected);
}

}  // namespace
}  // namespace tavrelo::testing
