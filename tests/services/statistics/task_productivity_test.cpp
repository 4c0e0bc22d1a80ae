#include "services/statistics/task_productivity.h"

#include <gmock/gmock.h>

#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "fakes/fake_todoist.h"
#include "services/statistics/stats_worker.h"
#include "services/tasks/todoist_api_base.h"
#include "services/statistics/statistics_fixture.h"
#include "support/shared_sql.h"

namespace tavrelo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TaskStatistics : public StatisticsFixture {
 protected:
  statistics::TaskProductivityStats local(std::optional<std::int64_t> goal, std::optional<std::string> range) {
    auto stats = database::shared_connection().with_connection([&](database::Connection& connection) {
      return statistics::compute_task_stats(connection, goal, range, clock_->now());
    });
    EXPECT_TRUE(stats.ok());
    return stats.ok() ? *stats : statistics::TaskProductivityStats{};
  }
  void completions(std::string_view day, int count) {
    for (int i = 0; i < count; ++i) completed_task(std::string(day) + "T09:00:00+00:00");
  }
};

TEST_F(TaskStatistics, NoCompletionsGiveEmptySlots) {
  const auto stats = local(std::nullopt, "days7");
  EXPECT_EQ(stats.completed_count, 0);
  EXPECT_EQ(stats.karma_trend, "neutral");
  EXPECT_EQ(stats.daily_goal, 10);
  EXPECT_EQ(stats.weekly_goal, 50);
  ASSERT_EQ(stats.days_items.size(), 7u);
  EXPECT_EQ(stats.days_items.front(), (statistics::DayItem{"2025-02-27", 0}));
  EXPECT_EQ(stats.days_items.back(), (statistics::DayItem{"2025-03-05", 0}));
  ASSERT_EQ(stats.week_items.size(), 4u);
  EXPECT_EQ(stats.week_items.back(), (statistics::WeekItem{"2025-02-27", "2025-03-05", 0}));
  EXPECT_EQ(stats.karma_history.size(), 30u);
}

TEST_F(TaskStatistics, RangeWordsChooseTheWindow) {
  const std::pair<std::optional<std::string>, std::pair<std::size_t, std::size_t>> cases[] = {
      {" 7D ", {7, 4}}, {"days30", {30, 4}}, {"90d", {90, 12}}, {"all", {90, 12}},
      {"year1", {365, 52}}, {"fortnight", {7, 4}}, {std::nullopt, {7, 4}}};
  for (const auto& [range, sizes] : cases) {
    const auto stats = local(std::nullopt, range);
    EXPECT_EQ(stats.days_items.size(), sizes.first) << range.value_or("none");
    EXPECT_EQ(stats.week_items.size(), sizes.second) << range.value_or("none");
  }
}

TEST_F(TaskStatistics, StreaksCountDaysThatMetTheGoal) {
  completions("2025-03-01", 9);  // one short
  completions("2025-03-02", 10);
  completions("2025-03-03", 10);
  completions("2025-03-04", 12);
  const auto stats = local(std::nullopt, "7d");
  EXPECT_EQ(stats.current_streak, 3);  // today not yet met, yesterday was
  EXPECT_EQ(stats.longest_streak, 3);
  EXPECT_EQ(stats.completed_count, 41);
  EXPECT_EQ(stats.karma, 205);
  EXPECT_EQ(stats.karma_trend, "up");
  EXPECT_EQ(stats.weekly_completed, 41);
  EXPECT_EQ(local(9, "7d").current_streak, 4);
  EXPECT_EQ(local(0, "7d").current_streak, 5);  // every day meets a goal of 0 once a day has completions
}

TEST_F(TaskStatistics, CompletionsCountOnTheirLocalDate) {
  ScopedTimeZone jakarta("Asia/Jakarta");
  completed_task("2025-03-04T18:00:00+00:00");  // 01:00 on the 5th in Jakarta
  const auto stats = local(std::nullopt, "7d");
  EXPECT_EQ(stats.daily_completed, 1);
  EXPECT_EQ(stats.days_items.back(), (statistics::DayItem{"2025-03-05", 1}));
}

class TodoistStatistics : public TaskStatistics {
 protected:
  void SetUp() override {
    TaskStatistics::SetUp();
    ASSERT_TRUE(tasks::set_todoist_api_base(todoist_.api_base()).ok());
  }
  void TearDown() override { ASSERT_TRUE(tasks::set_todoist_api_base(tasks::kDefaultTodoistApiBase).ok()); }
  void save_token() { ASSERT_TRUE(database::write_preference("todoist_api_token", "tok-123").ok()); }
  Json stats(Json args = {{"range", "days7"}}) { return ok("get_task_productivity_stats", std::move(args)); }

  fakes::FakeTodoist todoist_;
};

TEST_F(TodoistStatistics, WithoutATokenNothingIsAsked) {
  completions("2025-03-05", 2);
  const Json answer = stats();
  EXPECT_EQ(answer, statistics::task_productivity_json(local(std::nullopt, "days7")));
  EXPECT_THAT(todoist_.requests(), IsEmpty());
}

TEST_F(TodoistStatistics, TheSyncRequestCarriesTheTokenAndAFullRead) {
  save_token();
  todoist_.reply(200, R"({"user":{"karma":2500,"karma_trend":"down","daily_goal":10,"weekly_goal":40,"extra":1},
      "stats":{"completed_count":7,"days_items":[{"date":"2025-03-05","total_completed":4},
        {"date":"2025-03-04","total_completed":3},{"date":"2025-03-05","total_completed":5}],
        "week_items":[{"from":"2025-03-03","to":"2025-03-09","total_completed":2},
        {"from":"2025-02-17","to":"2025-02-23","total_completed":9},
        {"from":"2025-02-24","to":"2025-03-02","total_completed":6}]}})");
  completions("2025-03-04", 10);
  const Json answer = stats();
  ASSERT_EQ(todoist_.requests().size(), 1u);
  const auto request = todoist_.requests().front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/api/v1/sync");
  EXPECT_EQ(request.header("authorization"), "Bearer tok-123");
  EXPECT_EQ(request.json(), fakes::FakeJson::parse(R"({"sync_token":"*","resource_types":["user","stats"]})"));

  EXPECT_EQ(answer["karma"], 2500);
  EXPECT_EQ(answer["karmaTrend"], "down");
  EXPECT_EQ(answer["dailyCompleted"], 5);   // the later of today's two entries
  EXPECT_EQ(answer["weeklyCompleted"], 6);  // the last week in the reply's order
  EXPECT_EQ(answer["weekItems"][0]["from"], "2025-02-17");
  EXPECT_EQ(answer["daysItems"][0]["date"], "2025-03-04");
  EXPECT_EQ(answer["karmaHistory"], Json::array());
  EXPECT_EQ(answer["currentStreak"], 1);  // the local streak against the same goal of 10
}

TEST_F(TodoistStatistics, TodayIsTheLocalDate) {
  ScopedTimeZone jakarta("Asia/Jakarta");
  set_now("2025-03-05T18:00:00Z");  // already the 6th in Jakarta
  save_token();
  todoist_.reply(200, R"({"stats":{"completed_count":3,"days_items":[{"date":"2025-03-05","total_completed":1},
      {"date":"2025-03-06","total_completed":2}],"week_items":[]}})");
  EXPECT_EQ(stats()["dailyCompleted"], 2);
}

TEST_F(TodoistStatistics, AnEmptyReplyUsesZeroGoalStreaks) {
  save_token();
  completions("2025-03-04", 1);
  completions("2025-03-05", 1);
  const Json answer = stats();
  EXPECT_EQ(answer["karmaTrend"], "up");
  EXPECT_EQ(answer["dailyGoal"], 0);
  EXPECT_EQ(answer["completedCount"], 0);
  EXPECT_EQ(answer["daysItems"], Json::array());
  EXPECT_EQ(answer["currentStreak"], 2);
  EXPECT_EQ(answer["longestStreak"], 2);
}

TEST_F(TodoistStatistics, FailuresFallBackToLocalFigures) {
  save_token();
  completions("2025-03-05", 3);
  const Json local_figures = statistics::task_productivity_json(local(std::nullopt, "days7"));
  const std::pair<int, std::string> replies[] = {
      {401, "bad token"},
      {200, R"({"user":{"karma":120.5,"karma_trend":"up","daily_goal":5,"weekly_goal":5}})"},
      {200, R"({"stats":{"completed_count":1,"days_items":[{"date":"2025-03-05"}],"week_items":[]}})"},
      {500, "oops"},
  };
  for (const auto& [status, body] : replies) {
    todoist_.reply(status, body);
    EXPECT_EQ(stats(), local_figures) << body;
  }
}

TEST_F(TodoistStatistics, ALocalFailureFailsTheCommandBeforeTodoistIsAsked) {
  save_token();
  statistics::set_stats_worker_failure("gone");
  auto answer = call("get_task_productivity_stats", {{"range", "days7"}});
  statistics::set_stats_worker_failure(std::nullopt);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error_text(), "Task join error: gone");

  execute_shared_sql("DROP TABLE todo_tasks");
  answer = call("get_task_productivity_stats", {{"range", "days7"}});
  ASSERT_FALSE(answer.ok());
  EXPECT_THAT(answer.error_text(), ::testing::HasSubstr("no such table: todo_tasks"));
  EXPECT_THAT(todoist_.requests(), IsEmpty());
}

TEST(TodoistApiBase, OnlyHttpsOrLoopbackHttp) {
  const std::pair<const char*, bool> cases[] = {
      {"https://api.todoist.com/api/v1", true}, {"http://127.0.0.1:8080/api/v1", true},
      {"http://localhost:1/api/v1/", true},     {"http://[::1]:9/api/v1", true},
      {"http://api.todoist.com/api/v1", false}, {"http://127.0.0.1.evil.com/api", false},
      {"http://user@127.0.0.1/api", false},     {"ftp://127.0.0.1/api", false},
      {"https:///api", false}};
  for (const auto& [base, accepted] : cases) EXPECT_EQ(tasks::parse_todoist_api_base(base).ok(), accepted) << base;
  EXPECT_EQ(tasks::parse_todoist_api_base("http://localhost:1/api/v1/").value(), "http://localhost:1/api/v1");
}

}  // namespace
}  // namespace tavrelo::testing
