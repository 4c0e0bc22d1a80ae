#include "services/statistics/usage_statistics.h"

#include <gmock/gmock.h>

#include "services/statistics/statistics_fixture.h"
#include "support/shared_sql.h"

namespace tavrelo::testing {
namespace {

using ::testing::HasSubstr;

class UsageStatistics : public StatisticsFixture {};

TEST_F(UsageStatistics, EmptyLogAnswers) {
  EXPECT_EQ(ok("get_peak_hour"), Json::parse("[0,0]"));
  EXPECT_EQ(ok("get_weekly_chart_data"), Json::parse(R"({"daily":[]})"));
  EXPECT_EQ(ok("get_top_snippets", {{"limit", 6}}), Json::array());
  EXPECT_EQ(ok("get_recent_activity", {{"limit", 6}}), Json::array());
  const Json summary = ok("get_usage_summary");
  EXPECT_EQ(summary["total_triggers"], 0);
  EXPECT_EQ(summary["total_chars_saved"], 0);
}

TEST_F(UsageStatistics, TopSnippetSharesDependOnTheLimit) {
  expansions("2025-03-04T09:00:00+00:00", 3, "a");
  expansion("2025-03-04T09:00:00+00:00", "b");
  expansion("2025-03-03T09:00:00+00:00", "c");
  const auto shares = [&](int limit) {
    std::vector<double> percentages;
    for (const auto& row : ok("get_top_snippets", {{"limit", limit}})) percentages.push_back(row["percentage"]);
    return percentages;
  };
  EXPECT_EQ(shares(2), (std::vector<double>{75.0, 25.0}));
  EXPECT_EQ(shares(3), (std::vector<double>{60.0, 20.0, 20.0}));
  EXPECT_EQ(shares(0), std::vector<double>{});
  EXPECT_EQ(ok("get_top_snippets", {{"limit", 1}}),
            Json::parse(R"([{"keyword":"a-key","name":"a name","trigger_count":3,"percentage":100.0,"uuid":"a"}])"));
}

TEST_F(UsageStatistics, LastSevenDaysAreMeasuredByInstantNotByTheCutoffDate) {
  // Seven days before 2025-03-05T10:00Z is 2025-02-26T10:00Z.
  expansion("2025-02-26T09:00:00+00:00", "early-that-day");
  expansion("2025-02-26 09:30:00", "space-form");
  expansion("2025-02-26T11:00:00+00:00", "inside");
  expansion("2025-02-26T12:30:00+02:00", "inside-offset");  // 10:30 UTC
  std::vector<std::string> uuids;
  for (const auto& row : ok("get_top_snippets", {{"limit", 10}})) uuids.push_back(row["uuid"]);
  EXPECT_THAT(uuids, ::testing::UnorderedElementsAre("inside", "inside-offset"));
}

TEST_F(UsageStatistics, WeekdaysAndHoursAreLocal) {
  ScopedTimeZone jakarta("Asia/Jakarta");
  set_now("2025-03-02T10:00:00Z");
  expansion("2025-03-01T16:30:00+00:00");  // Saturday 23:30 in Jakarta, Sunday in UTC
  expansion("2025-03-01T16:40:00+00:00");
  expansion("2025-02-24T09:00:00+00:00");  // older than 144 hours
  EXPECT_EQ(ok("get_weekly_chart_data"), Json::parse(R"({"daily":[["6",2]]})"));
  EXPECT_EQ(ok("get_peak_hour"), Json::parse("[23,2]"));
}

TEST_F(UsageStatistics, RecentActivityIsNewestFirstWithStoredTimes) {
  expansion("2025-03-04T09:00:00+00:00", "old");
  expansion("2025-03-05T09:00:00.5+00:00", "new");
  EXPECT_EQ(ok("get_recent_activity", {{"limit", 1}}),
            Json::parse(R"([{"keyword":"new-key","name":"new name","triggered_at":"2025-03-05T09:00:00.5+00:00",
                "uuid":"new"}])"));
}

TEST_F(UsageStatistics, LimitMustBeANonNegativeInteger) {
  for (const Json& bad : {Json(-1), Json(1.5), Json("3")}) {
    for (const char* command : {"get_top_snippets", "get_recent_activity"}) {
      auto answer = call(command, {{"limit", bad}});
      ASSERT_FALSE(answer.ok()) << command << bad;
      EXPECT_THAT(answer.error_text(), HasSubstr("limit")) << command << bad;
    }
  }
  EXPECT_FALSE(call("get_top_snippets").ok());
}

TEST_F(UsageStatistics, ContentCounts) {
  execute_shared_sql("DELETE FROM snippets");  // the seeded welcome snippets and group
  execute_shared_sql("DELETE FROM groups");
  execute_shared_sql(
      "INSERT INTO groups (uuid, name, created_at, modified_at) VALUES ('g1', 'Work', 't', 't')");
  snippet({.uuid = "s1", .group_id = "'g1'", .embedded = true});
  snippet({.uuid = "s2", .group_id = "'g1'", .enabled = 0, .deleted = 1});
  snippet({.uuid = "s3"});
  EXPECT_EQ(ok("get_snippet_stats"), Json::parse("[3,2,0,1]"));
  const Json groups = ok("get_snippet_count_by_group");
  EXPECT_THAT(groups, ::testing::UnorderedElementsAre(Json::parse(R"(["g1",2])"), Json::parse("[null,1]")));

  execute_shared_sql("INSERT INTO chat_history (role, content, created_at) VALUES ('user', 'x', 't')");
  execute_shared_sql("DROP TABLE companion_chat_history");
  EXPECT_EQ(ok("get_comprehensive_stats"),
            Json::parse(R"({"snippets":3,"groups":1,"clipboard":0,"chat":0})"));
}

TEST_F(UsageStatistics, InstallationDateIsStoredOrNow) {
  execute_shared_sql("DELETE FROM preferences WHERE key = 'installation_date'");
  EXPECT_EQ(ok("get_usage_summary")["installation_date"], "2025-03-05T10:00:00+00:00");
  EXPECT_TRUE(first_column_texts("SELECT value FROM preferences WHERE key = 'installation_date'").empty());
  execute_shared_sql("INSERT INTO preferences (key, value) VALUES ('installation_date', '2024-01-01T00:00:00Z')");
  expansion("2025-03-04T09:00:00+00:00", "a");
  EXPECT_EQ(ok("get_usage_summary"),
            Json::parse(R"({"total_triggers":1,"total_chars_saved":10,"installation_date":"2024-01-01T00:00:00Z"})"));
}

}  // namespace
}  // namespace tavrelo::testing
