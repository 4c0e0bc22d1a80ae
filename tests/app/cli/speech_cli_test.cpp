#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/connection.h"
#include "support/sim_program_fixture.h"

// The speech data commands as `tavrelo invoke` answers them on a fresh data folder, rows seeded
// straight into the database, with the clock set by --now and the zone by TZ.
namespace tavrelo::testing {
namespace {

using ordered = nlohmann::ordered_json;

constexpr const char* kNow = "2026-01-01T00:00:00Z";
constexpr std::int64_t kNowMs = 1'767'225'600'000;

class SpeechCli : public SimProgramTest {
 protected:
  SpeechCli() { program_.set_env("TZ", "Asia/Jakarta"); }
  void SetUp() override { answer("speech_get_dictionary"); }  // creates the database

  ProgramOutput run(const std::string& command, const std::string& args) {
    return program_.run({"invoke", command, args, "--data-dir", data_.string(), "--now", kNow});
  }
  ordered answer(const std::string& command, const std::string& args = "{}") {
    const auto output = run(command, args);
    EXPECT_EQ(output.exit_code, 0) << command << ": " << output.err;
    return output.exit_code == 0 ? ordered::parse(output.out) : ordered();
  }
  void sql(const std::string& statements) {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    ASSERT_TRUE(connection.ok()) << connection.error_text();
    ASSERT_TRUE(connection->execute(statements).ok()) << connection->error_text();
  }
  std::vector<std::string> texts(const std::string& query) {
    std::vector<std::string> rows;
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    auto statement = connection->prepare(query);
    EXPECT_TRUE(statement.ok()) << query;
    while (statement.ok() && statement->step().value_or(false)) rows.push_back(statement->column_text(0));
    return rows;
  }
};

TEST_F(SpeechCli, SettingsAreReadAnewAndSavedWholeOrNotAtAll) {
  const ordered fresh = answer("speech_get_settings");
  std::vector<std::string> keys;
  for (const auto& item : fresh.items()) keys.push_back(item.key());
  EXPECT_EQ(keys.size(), 30u);
  EXPECT_EQ(keys.front(), "selected_audio_device");
  EXPECT_EQ(keys.back(), "tts_language");
  EXPECT_TRUE(fresh["selected_audio_device"].is_null());
  EXPECT_EQ(fresh["ram_threshold"].dump(), "80.0");

  ordered record = fresh;
  record["trigger_mode"] = "toggle";
  record["mic_gain_boost"] = 1.5;
  record["retention_period"] = "1_week";
  record["not_a_setting"] = true;
  record.erase("tts_language");
  EXPECT_EQ(answer("speech_update_settings", ordered{{"settings", record}}.dump()).dump(), "null");
  EXPECT_EQ(texts("SELECT value FROM preferences WHERE key = 'speech_mic_gain_boost'"),
            std::vector<std::string>{"1.5"});
  const ordered saved = answer("speech_get_settings");
  EXPECT_EQ(saved["trigger_mode"], "toggle");
  EXPECT_EQ(saved["retention_period"], "1_week") << "kept across runs";
  EXPECT_EQ(saved["mic_gain_boost"].dump(), "1.5");
  EXPECT_EQ(saved["tts_language"], "auto");

  record.erase("retention_period");
  record["trigger_mode"] = "hybrid";
  const auto missing = run("speech_update_settings", ordered{{"settings", record}}.dump());
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(
      missing.err,
      "invalid args `settings` for command `speech_update_settings`: missing field `retention_period`\n");
  const auto repeated =
      run("speech_update_settings", R"({"settings": {"trigger_mode": "hybrid", "trigger_mode": "toggle"}})");
  EXPECT_EQ(repeated.exit_code, 1);
  EXPECT_EQ(repeated.err,
            "invalid args `settings` for command `speech_update_settings`: duplicate field `trigger_mode`\n");
  EXPECT_EQ(answer("speech_get_settings")["trigger_mode"], "toggle") << "nothing of a refused record is kept";
}

TEST_F(SpeechCli, DictionaryListAndItsFilters) {
  sql("INSERT INTO speech_dictionary (word, replacement, is_auto, confidence, original_heard, created_at) "
      "VALUES "
      "('jojo', 'JoJo', 1, 0.9, NULL, 1), ('kube', 'Kubernetes', 1, 0.88, 'enjoy', 2), "
      "('majo', 'Major', 0, 1.0, NULL, 3), ('zed', 'Zed', 2, 0.5, NULL, 4)");
  const ordered found = answer("speech_get_dictionary", R"({"tab": "auto", "query": "jo"})");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].dump(),
            R"({"id":2,"word":"kube","replacement":"Kubernetes","is_auto":true,"confidence":0.88,)"
            R"("original_heard":"enjoy","hit_count":0,"created_at":2})");
  EXPECT_EQ(found[1]["word"], "jojo");
  EXPECT_EQ(answer("speech_get_dictionary")[0]["is_auto"], false) << "a stored 2";
  EXPECT_EQ(answer("speech_approve_auto_dictionary", R"({"id": 77})").dump(), "null");
  EXPECT_EQ(answer("speech_delete_dictionary_entry", R"({"id": 77})").dump(), "null");
  EXPECT_EQ(answer("speech_add_dictionary_entry",
                   R"({"targetWord": "JOJO", "replacement": "x", "isManual": false})")
                .dump(),
            "1");
  const auto empty =
      run("speech_add_dictionary_entry", R"({"targetWord": "", "replacement": "x", "isManual": true})");
  EXPECT_EQ(empty.err, "Word and replacement cannot be empty\n");
}

TEST_F(SpeechCli, HistoryPagesAndStatisticsInTheLocalZone) {
  const auto at = [](std::int64_t ms_before_now) { return std::to_string(kNowMs - ms_before_now); };
  sql("INSERT INTO speech_history (entry_type, transcription_text, result_text, duration_ms, word_count, "
      "wpm, "
      "category, timestamp, saved, edit_rate) VALUES "
      "('dictation', 'don''t stop', 'Don''t stop.', 59999, 400, 25, 'Email', " +
      at(3'600'000) +
      ", 0, 'n/a'), "
      "('dictation', 'fast', 'Fast.', 1000, 10, 500, 'Chat', " +
      at(30 * 3'600'000LL) +
      ", 1, 0.5), "
      "('translate', 'halo', 'hello', 999, 2, 'quick', 'Chat', " +
      at(7'200'000) +
      ", 0, 0), "
      "('tts', 'read', 'read', 90000, 900, 100, 'Other', " +
      at(60'000) + ", 0, 0)");

  const ordered quoted = answer("speech_get_history", R"({"search": "don't"})");
  ASSERT_EQ(quoted["entries"].size(), 1u);
  EXPECT_TRUE(quoted["entries"][0]["edit_rate"].is_null());
  const ordered none = answer("speech_get_history", R"({"limit": 0})");
  EXPECT_EQ(none["entries"].size(), 0u);
  EXPECT_EQ(none["total"], 4);
  EXPECT_EQ(answer("speech_get_history")["entries"].size(), 3u) << "the row whose speed is text is left out";

  const ordered statistics = answer("speech_get_statistics", R"({"range": "days7"})");
  EXPECT_EQ(statistics["total_words"], 412);
  EXPECT_EQ(statistics["total_duration_formatted"], "1m") << "61,998 ms";
  EXPECT_EQ(statistics["average_wpm"], 25.0);
  EXPECT_EQ(statistics["time_saved_formatted"], "7m") << "a 25 WPM average counts as 130";
  EXPECT_EQ(statistics["active_days"], 2) << "31 December and 1 January in Jakarta";
  EXPECT_EQ(statistics["current_streak"], 2);
  EXPECT_EQ(statistics["heatmap_data"].size(), 365u);
  EXPECT_EQ(statistics["heatmap_data"][364]["date"], "2026-01-01");

  sql("DELETE FROM speech_history WHERE entry_type != 'dictation' OR word_count != 400");
  EXPECT_EQ(answer("speech_get_statistics")["total_duration_formatted"], "59s");
  EXPECT_EQ(answer("speech_purge_retention", R"({"retentionPeriod": "24_HOURS"})").dump(), "[0,0]");
  EXPECT_EQ(answer("speech_verify_audio_file", R"({"filePath": "   "})").dump(), "false");
}

}  // namespace
}  // namespace tavrelo::testing
