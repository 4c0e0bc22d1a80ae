#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/shared_connection.h"
#include "speech/speech_commands_fixture.h"
#include "speech/statistics/personalization_report.h"
#include "speech/statistics/tts_statistics.h"

namespace tavrelo::speech::tests {
namespace {

class ReadAloudStatisticsTest : public SpeechCommandsTest {
 protected:
  void add_run(std::string_view type, std::int64_t words, std::int64_t wpm, std::string_view voice,
               std::string_view language, std::int64_t age_ms) {
    testing::execute_shared_sql(
        "INSERT INTO tts_history (entry_type, text_content, word_count, duration_ms, wpm, voice_id, "
        "language, "
        "timestamp) VALUES ('" +
        std::string(type) + "', 'text', " + std::to_string(words) + ", 2000, " + std::to_string(wpm) + ", '" +
        std::string(voice) + "', '" + std::string(language) + "', " + std::to_string(now_ms() - age_ms) +
        ")");
  }
};

TEST_F(ReadAloudStatisticsTest, AnEmptyLog) {
  const Json statistics = ok("speech_get_tts_statistics");
  EXPECT_EQ(statistics["total_sessions"], 0);
  EXPECT_EQ(statistics["total_duration_formatted"], "0m");
  EXPECT_EQ(statistics["average_wpm"], 0);
  EXPECT_EQ(statistics["average_words_per_session"], 0);
  EXPECT_EQ(statistics["heatmap_data"].size(), 365u);
  EXPECT_EQ(statistics["recent_entries"], Json::array());
  EXPECT_EQ(statistics["voice_breakdown"], Json::array());
  const ReadAloudContext context = gather_read_aloud_context();
  EXPECT_EQ(context.listening_time, "0m") << "the statistics' own text";
  EXPECT_EQ(context.sessions, 0);
  database::shared_connection().clear();
  EXPECT_EQ(gather_read_aloud_context().listening_time, "0s");
}

TEST_F(ReadAloudStatisticsTest, AveragesBreakdownsAndTheNewestRuns) {
  add_run("read_aloud", 10, 200, "voice-a", "en", 1000);
  add_run("read_aloud", 10, 0, "  ", "", 2000);
  add_run("playground", 11, 251, "voice-a", "id", 3000);
  add_run("read_aloud", 5, 100, "voice-a", "id", 20 * kDayMillis);
  add_run("read_aloud", 6, 100, "voice-b", "id", 21 * kDayMillis);
  add_run("read_aloud", 1, 100, "voice-b", "id", 22 * kDayMillis);

  const Json week = ok("speech_get_tts_statistics", {{"range", "days7"}});
  EXPECT_EQ(week["total_sessions"], 3);
  EXPECT_EQ(week["average_words_per_session"], 10) << "31 / 3";
  EXPECT_EQ(week["average_wpm"], 226) << "225.5 rounded half away from zero, the run at 0 left out";
  EXPECT_EQ(week["mode_breakdown"].dump(),
            R"([{"mode":"read_aloud","count":2,"word_count":20,"percentage":66.7},)"
            R"({"mode":"playground","count":1,"word_count":11,"percentage":33.3}])");
  const Json& languages = week["language_breakdown"];
  ASSERT_EQ(languages.size(), 3u);
  std::vector<std::string> labels;
  for (const Json& row : languages) labels.push_back(row["language"]);
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"en", "id", "id"}))
      << "a blank language reads id, in a row of its own";
  EXPECT_EQ(week["voice_breakdown"][1]["voice_id"], "voice-turbo-kelvan");
  EXPECT_EQ(week["recent_entries"].size(), 5u) << "the five newest, whatever the range";
  EXPECT_EQ(week["recent_entries"][0]["wpm"], 200);

  const Json all = ok("speech_get_tts_statistics");
  EXPECT_EQ(all["total_sessions"], 6);
  EXPECT_EQ(compute_tts_statistics("days7")->total_sessions, 6) << "only the command knows the page's names";
  EXPECT_EQ(compute_tts_statistics("7d")->total_sessions, 3);

  add_run("read_aloud", 5, 100, "v", "id", 0);
  add_run("read_aloud", 6, 100, "v", "id", 0);
  testing::execute_shared_sql("DELETE FROM tts_history WHERE word_count NOT IN (5, 6) OR timestamp < " +
                              std::to_string(now_ms() - kDayMillis));
  EXPECT_EQ(ok("speech_get_tts_statistics")["average_words_per_session"], 6) << "5.5 rounds up";
}

TEST(PersonalizationBucket, TheFirstMatchingRuleWins) {
  const std::pair<std::string, std::string> cases[] = {
      {"Email", "Email"},
      {"Gmail", "Email"},
      {"AI Query", "AI Assistants"},
      {"gpt chat", "Messaging"},
      {"Text editor", "Social Platforms"},
      {"Fax", "Social Platforms"},
      {"Password manager", "Document Editors"},
      {"VS Code", "Development Tools"},
      {"", "Other"},
      {"Spreadsheet", "Other"},
  };
  for (const auto& [category, bucket] : cases)
    EXPECT_EQ(personalization_bucket(category), bucket) << category;
  EXPECT_TRUE(personalization_switched_on(std::nullopt));
  EXPECT_TRUE(personalization_switched_on("FALSE"));
  EXPECT_TRUE(personalization_switched_on("no"));
  EXPECT_FALSE(personalization_switched_on("false"));
  EXPECT_FALSE(personalization_switched_on("0"));
}

TEST_F(ReadAloudStatisticsTest, ThePersonalisationScoreGrowsWithSessions) {
  Json report = ok("speech_get_personalization_report");
  EXPECT_EQ(report["overall_percentage"], 100.0);
  EXPECT_EQ(report["total_learning_points"], 0);
  ASSERT_EQ(report["category_breakdown"].size(), 7u);
  EXPECT_EQ(report["category_breakdown"][6].dump(),
            R"({"category":"Other","count":0,"word_count":0,"percentage":0.0})");

  add_history("dictation", 1, 10, 1000, "100", "'Slack'");
  add_history("tts", 1, 10, 1000, "100", "'Slack'");
  report = ok("speech_get_personalization_report");
  EXPECT_EQ(report["overall_percentage"], 66.0);
  EXPECT_EQ(report["total_learning_points"], 1) << "read-aloud rows never count";
  add_history("dictation", 1, 5, 1000, "100", "'WhatsApp'");
  add_history("dictation", 1, 5, 1000, "100", "'Notes'");
  report = ok("speech_get_personalization_report");
  EXPECT_EQ(report["category_breakdown"][0].dump(),
            R"({"category":"Messaging","count":2,"word_count":15,"percentage":66.7})");
  EXPECT_EQ(report["category_breakdown"][6]["percentage"], 33.3);
  for (int i = 0; i < 22; ++i) add_history("translate", 1);
  EXPECT_EQ(ok("speech_get_personalization_report")["overall_percentage"], 79.0) << "25 sessions";
  for (int i = 0; i < 175; ++i) add_history("translate", 1);
  EXPECT_EQ(ok("speech_get_personalization_report")["overall_percentage"], 93.0) << "200 sessions";

  testing::execute_shared_sql(
      "INSERT INTO preferences (key, value) VALUES ('speech_personalization_enabled', 'FALSE')");
  EXPECT_EQ(ok("speech_get_personalization_report")["is_enabled"], true);
  testing::execute_shared_sql(
      "UPDATE preferences SET value = '0' WHERE key = 'speech_personalization_enabled'");
  report = ok("speech_get_personalization_report");
  EXPECT_EQ(report["is_enabled"], false);
  EXPECT_EQ(report["overall_percentage"], 0.0);
  EXPECT_EQ(report["total_learning_points"], 200);
}

}  // namespace
}  // namespace tavrelo::speech::tests
