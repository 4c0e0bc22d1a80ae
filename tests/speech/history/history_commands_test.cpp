#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/shared_connection.h"
#include "speech/history/speech_history_store.h"
#include "speech/speech_commands_fixture.h"

namespace tavrelo::speech::tests {
namespace {

class HistoryCommandsTest : public SpeechCommandsTest {
 protected:
  void SetUp() override {
    SpeechCommandsTest::SetUp();
    testing::execute_shared_sql(
        "INSERT INTO speech_history (entry_type, transcription_text, result_text, duration_ms, word_count, "
        "wpm, "
        "category, target_lang, timestamp, saved) VALUES "
        "('dictation', 'it''s fine', 'It is fine.', 3000, 3, 60.5, 'Email', NULL, 1000, 0),"
        "('translate', 'halo dunia', 'hello world', 2000, 2, 60, 'Messaging', 'en', 2000, 1),"
        "('tts', 'read me', 'read me', 4000, 2, 30, 'Other', NULL, 3000, 0),"
        "('ask_anything', 'what is 50% of 10', 'five', 1500, 5, 200, 'AI', NULL, 4000, 0)");
  }
  std::vector<std::int64_t> ids(const Json& page) {
    std::vector<std::int64_t> listed;
    for (const Json& entry : page["entries"]) listed.push_back(entry["id"]);
    return listed;
  }
};

TEST_F(HistoryCommandsTest, FiltersAreBoundAndCombined) {
  struct Query {
    Json args;
    std::vector<std::int64_t> ids;
    std::int64_t total;
  };
  const std::vector<Query> queries = {
      {Json::object(), {4, 3, 2, 1}, 4},
      {{{"savedOnly", true}}, {2}, 1},
      {{{"filterType", "all"}}, {4, 3, 2, 1}, 4},
      {{{"filterType", ""}}, {4, 3, 2, 1}, 4},
      {{{"filterType", "tts"}}, {3}, 1},
      {{{"filterType", "Dictation"}}, {}, 0},
      {{{"search", "it's"}}, {1}, 1},
      {{{"search", "HELLO"}}, {2}, 1},
      {{{"search", "%"}}, {4, 3, 2, 1}, 4},
      {{{"search", "50%"}}, {4}, 1},
      {{{"search", "'; DROP TABLE speech_history; --"}}, {}, 0},
      {{{"filterType", "translate"}, {"search", "dunia"}, {"savedOnly", true}}, {2}, 1},
  };
  for (const Query& query : queries) {
    const Json page = ok("speech_get_history", query.args);
    EXPECT_EQ(ids(page), query.ids) << query.args.dump();
    EXPECT_EQ(page["total"], query.total) << query.args.dump();
  }
  EXPECT_EQ(column("SELECT COUNT(*) FROM speech_history"), std::vector<std::string>{"4"});
}

TEST_F(HistoryCommandsTest, PagesCountFromOneAndLimitZeroKeepsTheTotal) {
  Json page = ok("speech_get_history", {{"page", 2}, {"limit", 3}});
  EXPECT_EQ(ids(page), std::vector<std::int64_t>{1});
  EXPECT_EQ(page["page"], 2);
  EXPECT_EQ(page["limit"], 3);
  EXPECT_EQ(page["has_more"], false);
  page = ok("speech_get_history", {{"page", 0}, {"limit", 3}});
  EXPECT_EQ(ids(page), (std::vector<std::int64_t>{4, 3, 2}));
  EXPECT_EQ(page["has_more"], true) << "page 0 compares the total with 0";
  page = ok("speech_get_history", {{"limit", 0}});
  EXPECT_EQ(page["entries"], Json::array());
  EXPECT_EQ(page["total"], 4);
  EXPECT_EQ(page["has_more"], true);
  page = ok("speech_get_history", {{"page", 4294967295u}, {"limit", 4294967295u}});
  EXPECT_EQ(page["entries"], Json::array()) << "an offset past any table, in 64 bits";
  EXPECT_EQ(page["has_more"], false);
  EXPECT_EQ(ok("speech_get_history")["limit"], 20);
  EXPECT_FALSE(call("speech_get_history", {{"page", -1}}).ok());
}

TEST_F(HistoryCommandsTest, UnreadableValues) {
  testing::execute_shared_sql("UPDATE speech_history SET wpm = 'fast' WHERE id = 2");
  testing::execute_shared_sql("UPDATE speech_history SET edit_rate = 'n/a', user_corrected = 2 WHERE id = 1");
  testing::execute_shared_sql(
      "UPDATE speech_history SET edits_count = 1.5, user_corrected = 'x' WHERE id = 4");
  const Json page = ok("speech_get_history");
  EXPECT_EQ(ids(page), (std::vector<std::int64_t>{4, 3, 1})) << "a row whose wpm is text is left out";
  EXPECT_EQ(page["total"], 4);
  EXPECT_EQ(
      page["entries"][2].dump(),
      R"({"id":1,"entry_type":"dictation","transcription_text":"it's fine","result_text":"It is fine.",)"
      R"("duration_ms":3000,"word_count":3,"wpm":60.5,"category":"Email","target_lang":null,"timestamp":1000,)"
      R"("saved":false,"edit_rate":null,"user_corrected":false,"edits_count":0})");
  EXPECT_EQ(page["entries"][0]["edits_count"], nullptr);
  EXPECT_EQ(page["entries"][0]["user_corrected"], nullptr);
}

TEST_F(HistoryCommandsTest, BookmarksAndDeletions) {
  testing::execute_shared_sql("UPDATE speech_history SET saved = 2 WHERE id = 3");
  EXPECT_EQ(ok("speech_toggle_history_saved", {{"id", 3}}), true) << "2 is not bookmarked: it becomes 1";
  EXPECT_EQ(ok("speech_toggle_history_saved", {{"id", 3}}), false);
  EXPECT_EQ(call("speech_toggle_history_saved", {{"id", 99}}).error_text(),
            "Speech entry not found: Query returned no rows");
  EXPECT_EQ(ok("speech_delete_history_entry", {{"id", 99}}), nullptr);
  EXPECT_EQ(ok("speech_delete_history_entry", {{"id", 4}}), nullptr);
  EXPECT_EQ(ok("speech_delete_all_history", {{"includeSaved", false}}), nullptr);
  EXPECT_EQ(column("SELECT id FROM speech_history"), std::vector<std::string>{"2"});
  EXPECT_FALSE(call("speech_delete_all_history").ok());
  EXPECT_EQ(ok("speech_delete_all_history", {{"includeSaved", true}}), nullptr);
  EXPECT_EQ(column("SELECT COUNT(*) FROM speech_history"), std::vector<std::string>{"0"});
}

TEST_F(HistoryCommandsTest, TheInsertStoresEveryColumn) {
  SpeechHistoryEntry entry;
  entry.entry_type = "translate";
  entry.transcription_text = "halo";
  entry.result_text = "hello";
  entry.duration_ms = 1200;
  entry.word_count = 1;
  entry.wpm = 50.0;
  entry.category = "Email";
  entry.target_lang = "en";
  entry.timestamp = 5000;
  const Result<std::int64_t> id = insert_speech_history(entry);
  ASSERT_TRUE(id.ok()) << id.error_text();
  EXPECT_EQ(*id, 5);
  EXPECT_EQ(
      column(
          "SELECT entry_type || '|' || transcription_text || '|' || result_text || '|' || duration_ms || '|' "
          "|| word_count || '|' || wpm || '|' || category || '|' || target_lang || '|' || timestamp || '|' "
          "|| saved || '|' || edit_rate || '|' || user_corrected || '|' || edits_count FROM speech_history "
          "WHERE id = 5"),
      std::vector<std::string>{"translate|halo|hello|1200|1|50.0|Email|en|5000|0|0.0|0|0"});
  testing::execute_shared_sql("DROP TABLE speech_history");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(insert_speech_history(entry).error_text(),
            "Failed to insert speech history: no such table: speech_history");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "[ERROR] [SPEECH] Failed to insert speech history record: no such table: speech_history"),
            std::string::npos);
  EXPECT_EQ(call("speech_get_history").error_text(), "Query prepare error: no such table: speech_history");
  database::shared_connection().clear();
  EXPECT_EQ(insert_speech_history(entry).error_text(), "Database not initialized");
}

}  // namespace
}  // namespace tavrelo::speech::tests
