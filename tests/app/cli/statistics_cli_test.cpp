#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fakes/fake_todoist.h"
#include "support/sim_program_fixture.h"

// The statistics commands as `tavrelo invoke` answers them, with the clock set by --now, the
// zone by TZ and Todoist played by a fake server given by --todoist-api-base.
namespace tavrelo::testing {
namespace {

using ordered = nlohmann::ordered_json;

class StatisticsCli : public SimProgramTest {
 protected:
  StatisticsCli() { program_.set_env("TZ", "UTC"); }

  ProgramOutput run(const std::string& command, const std::string& args, std::vector<std::string> extra = {}) {
    std::vector<std::string> argv{"invoke", command, args, "--data-dir", data_.string(), "--now",
                                  "2025-03-05T10:00:00Z"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return program_.run(argv);
  }
  ordered answer(const std::string& command, const std::string& args = "{}", std::vector<std::string> extra = {}) {
    const auto output = run(command, args, std::move(extra));
    EXPECT_EQ(output.exit_code, 0) << output.err;
    return ordered::parse(output.out);
  }
  std::string log_text() {
    std::ifstream file(data_ / "logs" / "tavrelo.log");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(StatisticsCli, FreshInstallAnswers) {
  EXPECT_EQ(answer("get_gamification_state").dump(),
            R"({"current_xp":0,"current_level":1,"current_level_xp":0,"next_level_xp":100,"current_streak":0,)"
            R"("longest_streak":0,"xp_by_feature":{"cross_feature":0},"unlocked_achievements":[]})");
  EXPECT_EQ(answer("get_statistics_overview", R"({"range":"days7"})").dump(),
            R"({"meaningful_actions":0,"total_quantity":0,"total_characters":0,"total_focus_duration_ms":0,)"
            R"("active_days":0,"feature_counts":{"tasks":0}})");
  EXPECT_EQ(answer("get_peak_hour").dump(), "[0,0]");
  EXPECT_EQ(answer("get_weekly_chart_data").dump(), R"({"daily":[]})");
  EXPECT_EQ(answer("get_achievement_progress").size(), 35u);
}

TEST_F(StatisticsCli, UiEventsRecordOnceAndRejectForeignSources) {
  const std::string event =
      R"({"event":{"event_id":"ui:1","occurred_at":"2025-03-05T09:00:00.000Z","feature":"vozuvivavi",)"
      R"("action":"search_result_opened","outcome":"success","surface":"main_window","quantity":1,)"
      R"("character_count":4,"support_context":false,"legacy":false}})";
  EXPECT_EQ(answer("record_ui_analytics_event", event).dump(), "true");
  EXPECT_EQ(answer("record_ui_analytics_event", event).dump(), "false");
  std::string foreign = event;
  foreign.replace(foreign.find("\"ui:1\""), 6, "\"ui:2\",\"source_id\":\"task:abc\"");
  const auto refused = run("record_ui_analytics_event", foreign);
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_EQ(refused.err, "ANALYTICS_SOURCE_ID_NOT_OPAQUE\n");
  EXPECT_EQ(answer("get_statistics_overview", R"({"range":"all"})")["feature_counts"]["vozuvivavi"], 1);
}

TEST_F(StatisticsCli, TodoistRefusalIsLoggedAndLocalFiguresAnswer) {
  fakes::FakeTodoist todoist;
  todoist.reply(401, "token rejected");
  answer("set_preference", R"({"key":"todoist_api_token","value":"tok-secret-1"})");
  const auto stats =
      answer("get_task_productivity_stats", R"({"range":"days7"})", {"--todoist-api-base", todoist.api_base()});
  EXPECT_EQ(stats["dailyGoal"], 10);
  EXPECT_EQ(stats["karmaHistory"].size(), 30u);
  ASSERT_EQ(todoist.requests().size(), 1u);
  EXPECT_EQ(todoist.requests()[0].header("authorization"), "Bearer tok-secret-1");
  const std::string log = log_text();
  EXPECT_NE(log.find("Failed to fetch Todoist stats, falling back to local: Todoist API error 401 Unauthorized: "
                     "token rejected"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("tok-secret-1"), std::string::npos);
}

TEST_F(StatisticsCli, TodoistBaseMustBeHttpsOrLoopback) {
  const auto refused = run("get_peak_hour", "{}", {"--todoist-api-base", "http://todoist.example/api/v1"});
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_NE(refused.err.find("Todoist API base must be an https address"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace tavrelo::testing
