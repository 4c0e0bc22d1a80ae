#include "speech/statistics/speech_statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/shared_connection.h"
#include "speech/speech_commands_fixture.h"
#include "support/scoped_time_zone.h"
#include "utils/rfc3339.h"

namespace tavrelo::speech::tests {
namespace {

std::int64_t at(std::string_view rfc3339) {
  return unix_millis(parse_rfc3339(rfc3339).value());
}

TEST(SpeechStatisticsTexts, DurationsTimeSavedAndRanges) {
  const std::pair<std::int64_t, std::string> durations[] = {
      {0, "0m"},          {999, "0m"},          {1000, "1s"},          {59'999, "59s"},      {60'000, "1m"},
      {3'599'999, "59m"}, {3'600'000, "1h 0m"}, {5'400'000, "1h 30m"}, {7'500'000, "2h 5m"}, {-5, "0m"},
  };
  for (const auto& [ms, text] : durations) EXPECT_EQ(duration_text(ms), text) << ms;

  EXPECT_DOUBLE_EQ(time_saved_seconds(400, 100.0), 360.0);
  EXPECT_NEAR(time_saved_seconds(400, 25.0), (10.0 - 400.0 / 130.0) * 60.0, 1e-9)
      << "slow speech counts as 130";
  EXPECT_EQ(time_saved_seconds(400, 35.0), 0.0) << "slower than typing saves nothing";
  EXPECT_EQ(time_saved_seconds(0, 100.0), 0.0);
  const std::pair<double, std::string> saved[] = {
      {0.0, "0m"}, {360.0, "6m"}, {415.4, "7m"}, {3'599.0, "60m"}, {3'600.0, "1.0h"}, {9'000.0, "2.5h"},
  };
  for (const auto& [seconds, text] : saved) EXPECT_EQ(time_saved_text(seconds), text) << seconds;

  const std::int64_t now = 1'000'000'000'000;
  const std::pair<std::string, std::int64_t> ranges[] = {
      {"7d", now - 7 * kDayMillis},
      {"days7", now - 7 * kDayMillis},
      {" 30D ", now - 30 * kDayMillis},
      {"DAYS90", now - 90 * kDayMillis},
      {"1y", now - 365 * kDayMillis},
      {"week", 0},
      {"all", 0},
      {"", 0},
  };
  for (const auto& [range, cutoff] : ranges) EXPECT_EQ(speech_range_cutoff(range, now), cutoff) << range;
  EXPECT_EQ(normalize_stats_range(std::nullopt), "all");
  EXPECT_EQ(normalize_stats_range("days30"), "30d");
  EXPECT_EQ(normalize_stats_range("year1"), "1y");
  EXPECT_EQ(normalize_stats_range("Days7"), "Days7");
}

class SpeechStatisticsTest : public SpeechCommandsTest {
 protected:
  void SetUp() override {
    SpeechCommandsTest::SetUp();
    clock_->set_wall_time(parse_rfc3339("2026-01-01T00:00:00Z").value());
  }
  testing::ScopedTimeZone zone_{"Asia/Jakarta"};
};

TEST_F(SpeechStatisticsTest, AnEmptyHistory) {
  const Json statistics = ok("speech_get_statistics");
  EXPECT_EQ(statistics["total_words"], 0);
  EXPECT_EQ(statistics["total_duration_formatted"], "0m");
  EXPECT_EQ(statistics["time_saved_formatted"], "0m");
  EXPECT_EQ(statistics["average_wpm"], 0.0);
  EXPECT_EQ(statistics["current_streak"], 0);
  EXPECT_EQ(statistics["longest_streak"], 0);
  ASSERT_EQ(statistics["heatmap_data"].size(), 365u);
  EXPECT_EQ(statistics["heatmap_data"][0]["date"], "2025-01-02");
  EXPECT_EQ(statistics["heatmap_data"][364].dump(),
            R"({"date":"2026-01-01","word_count":0,"session_count":0,"duration_seconds":0,"level":0})");
  EXPECT_EQ(statistics["category_breakdown"], Json::array());
  EXPECT_EQ(statistics["mode_breakdown"], Json::array());
}

TEST_F(SpeechStatisticsTest, FiguresByLocalDayWithReadAloudLeftOut) {
  add_history("dictation", at("2025-12-31T18:00:00Z"), 100, 60'000, "100", "'Email'");  // local 1 Jan
  add_history("translate", at("2025-12-30T20:00:00Z"), 300, 120'000, "500", "'  '");    // local 31 Dec
  add_history("dictation", at("2025-12-29T16:00:00Z"), 50, 30'000, "25", "'Other'");    // local 29 Dec
  add_history("tts", at("2025-12-31T20:00:00Z"), 1000, 900'000, "200", "'Email'");
  add_history("dictation", at("2025-09-23T05:00:00Z"), 10, 999, "0", "'Email'");

  const Json all = ok("speech_get_statistics", {{"range", "all"}});
  EXPECT_EQ(all["total_words"], 460);
  EXPECT_EQ(all["total_duration_ms"], 210'999);
  EXPECT_EQ(all["total_duration_formatted"], "3m");
  EXPECT_EQ(all["average_wpm"], 62.5) << "speeds of 0 and 500 are not averaged";
  EXPECT_EQ(all["time_saved_formatted"], "4m");
  EXPECT_EQ(all["active_days"], 4);
  EXPECT_EQ(all["current_streak"], 2) << "today and yesterday, in Jakarta";
  EXPECT_EQ(all["longest_streak"], 2);
  const Json& heatmap = all["heatmap_data"];
  EXPECT_EQ(heatmap[364].dump(),
            R"({"date":"2026-01-01","word_count":100,"session_count":1,"duration_seconds":60,"level":2})");
  EXPECT_EQ(heatmap[363]["level"], 4);
  EXPECT_EQ(heatmap[361]["level"], 1);
  // A blank category reads "Other" beside the stored "Other"; the two tie, in the database's order.
  const Json& categories = all["category_breakdown"];
  ASSERT_EQ(categories.size(), 3u);
  EXPECT_EQ(categories[0].dump(), R"({"category":"Email","count":2,"word_count":110,"percentage":50.0})");
  EXPECT_EQ(categories[1]["category"], "Other");
  EXPECT_EQ(categories[2]["category"], "Other");
  EXPECT_EQ(categories[1]["word_count"].get<int>() + categories[2]["word_count"].get<int>(), 350);
  EXPECT_EQ(categories[1]["percentage"], 25.0);
  EXPECT_EQ(all["mode_breakdown"].dump(),
            R"([{"mode":"dictation","count":3,"word_count":160,"percentage":75.0},)"
            R"({"mode":"translate","count":1,"word_count":300,"percentage":25.0}])");

  const Json week = ok("speech_get_statistics", {{"range", "days7"}});
  EXPECT_EQ(week["total_words"], 450);
  EXPECT_EQ(week["active_days"], 4) << "day activity is all time whatever the range";
  EXPECT_EQ(week["heatmap_data"], all["heatmap_data"]);
  EXPECT_EQ(compute_speech_statistics("week")->total_words, 460) << "an unknown range is all time";
  EXPECT_EQ(compute_speech_statistics(" DAYS7")->total_words, 450);

  testing::ScopedTimeZone utc("UTC");
  const Json in_utc = ok("speech_get_statistics");
  EXPECT_EQ(in_utc["current_streak"], 3) << "29, 30 and 31 December, yesterday in UTC";
  EXPECT_EQ(in_utc["heatmap_data"][364]["word_count"], 0);
}

TEST_F(SpeechStatisticsTest, StreaksNeedTodayOrYesterday) {
  add_history("dictation", at("2025-12-29T10:00:00Z"));
  EXPECT_EQ(ok("speech_get_statistics")["current_streak"], 0);
  EXPECT_EQ(ok("speech_get_statistics")["longest_streak"], 1);
}

TEST_F(SpeechStatisticsTest, UnreadableRowsAndAMissingDatabase) {
  add_history("dictation", at("2025-12-29T10:00:00Z"));
  testing::execute_shared_sql("UPDATE speech_history SET timestamp = 'soon'");
  EXPECT_EQ(call("speech_get_statistics").error_text(),
            "Invalid column type Text at index: 0, name: timestamp");
  testing::execute_shared_sql("DROP TABLE speech_history");
  EXPECT_EQ(call("speech_get_statistics").error_text(),
            "Failed to compute speech aggregates: no such table: speech_history");
  database::shared_connection().clear();
  EXPECT_EQ(call("speech_get_statistics").error_text(), "Database not initialized");
}

}  // namespace
}  // namespace tavrelo::speech::tests
