#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/shared_connection.h"
#include "speech/dictionary/dictionary_store.h"
#include "speech/speech_commands_fixture.h"

namespace tavrelo::speech::tests {
namespace {

class DictionaryCommandsTest : public SpeechCommandsTest {
 protected:
  std::int64_t add(const std::string& word, const std::string& replacement, bool manual,
                   Json extra = Json::object()) {
    extra["targetWord"] = word;
    extra["replacement"] = replacement;
    extra["isManual"] = manual;
    return ok("speech_add_dictionary_entry", extra).get<std::int64_t>();
  }
  Json entry(std::int64_t id) {
    for (const Json& listed : ok("speech_get_dictionary"))
      if (listed["id"] == id) return listed;
    return nullptr;
  }
  std::vector<std::string> words(Json args) {
    std::vector<std::string> listed;
    for (const Json& item : ok("speech_get_dictionary", std::move(args))) listed.push_back(item["word"]);
    return listed;
  }
};

TEST_F(DictionaryCommandsTest, AManualAdditionRewritesTheEntryOfAnyCaseAnAutomaticOneNever) {
  const std::int64_t id = add("  lap top ", " laptop ", true, {{"confidence", 0.5}});
  Json stored = entry(id);
  EXPECT_EQ(stored["word"], "lap top");
  EXPECT_EQ(stored["replacement"], "laptop");
  EXPECT_EQ(stored["confidence"], 0.5) << "a new word keeps the confidence given";
  EXPECT_EQ(stored["original_heard"], nullptr);
  EXPECT_EQ(stored["created_at"], now_ms());
  testing::execute_shared_sql("UPDATE speech_dictionary SET hit_count = 4");

  clock_->advance(std::chrono::seconds(5));
  EXPECT_EQ(add("LAP TOP", "anything", false), id);
  EXPECT_EQ(entry(id)["replacement"], "laptop") << "an automatic addition changes nothing";

  EXPECT_EQ(add("Lap Top", "notebook", true, {{"confidence", 0.5}, {"originalHeard", "lap top"}}), id);
  stored = entry(id);
  EXPECT_EQ(stored["word"], "Lap Top");
  EXPECT_EQ(stored["replacement"], "notebook");
  EXPECT_EQ(stored["is_auto"], false);
  EXPECT_EQ(stored["confidence"], 1.0);
  EXPECT_EQ(stored["original_heard"], "lap top");
  EXPECT_EQ(stored["hit_count"], 4);
  EXPECT_EQ(stored["created_at"], now_ms());
  EXPECT_EQ(ok("speech_get_dictionary").size(), 1u);
}

TEST_F(DictionaryCommandsTest, ListsByTabAndSearchNewestFirst) {
  add("jojo", "JoJo", false);
  clock_->advance(std::chrono::seconds(1));
  add("majo", "Major", true);
  clock_->advance(std::chrono::seconds(1));
  add("kube", "Kubernetes", false, {{"originalHeard", "enjoy"}});
  clock_->advance(std::chrono::seconds(1));
  add("zed", "Zed", false);
  testing::execute_shared_sql("UPDATE speech_dictionary SET is_auto = 2 WHERE word = 'zed'");

  EXPECT_EQ(words({}), (std::vector<std::string>{"zed", "kube", "majo", "jojo"}));
  EXPECT_EQ(words({{"tab", "auto"}, {"query", "jo"}}), (std::vector<std::string>{"kube", "jojo"}))
      << "the heard form is searched too";
  EXPECT_EQ(words({{"tab", "manual"}}), (std::vector<std::string>{"majo"}));
  EXPECT_EQ(words({{"tab", "Manual"}, {"query", "  "}}),
            (std::vector<std::string>{"zed", "kube", "majo", "jojo"}));
  EXPECT_EQ(words({{"tab", nullptr}, {"query", "%"}}).size(), 4u) << "the query's % is a wildcard";
  EXPECT_EQ(words({{"query", "O'Brien"}}), std::vector<std::string>{});
  EXPECT_EQ(ok("speech_get_dictionary")[0]["is_auto"], false) << "a stored 2 lists as false";
}

TEST_F(DictionaryCommandsTest, ApprovalAndDeletionOfAnyIdAndTheirErrors) {
  const std::int64_t id = add("teh", "the", false, {{"confidence", 0.86}});
  EXPECT_EQ(ok("speech_approve_auto_dictionary", {{"id", id}}), nullptr);
  EXPECT_EQ(entry(id)["is_auto"], false);
  EXPECT_EQ(entry(id)["confidence"], 1.0);
  EXPECT_EQ(ok("speech_approve_auto_dictionary", {{"id", 999}}), nullptr);
  EXPECT_EQ(ok("speech_delete_dictionary_entry", {{"id", 999}}), nullptr);
  EXPECT_EQ(ok("speech_delete_dictionary_entry", {{"id", id}}), nullptr);
  EXPECT_EQ(ok("speech_get_dictionary"), Json::array());

  EXPECT_EQ(
      call("speech_add_dictionary_entry", {{"targetWord", " "}, {"replacement", "x"}, {"isManual", true}})
          .error_text(),
      "Word and replacement cannot be empty");
  EXPECT_FALSE(call("speech_add_dictionary_entry", {{"targetWord", "a"}, {"replacement", "b"}}).ok());
  testing::execute_shared_sql("DROP TABLE speech_dictionary");
  EXPECT_EQ(call("speech_delete_dictionary_entry", {{"id", 1}}).error_text(),
            "Failed to delete dictionary entry: no such table: speech_dictionary");
  EXPECT_EQ(call("speech_approve_auto_dictionary", {{"id", 1}}).error_text(),
            "Failed to approve auto-added dictionary entry: no such table: speech_dictionary");
  EXPECT_EQ(
      call("speech_add_dictionary_entry", {{"targetWord", "a"}, {"replacement", "b"}, {"isManual", true}})
          .error_text(),
      "Failed to add dictionary entry: no such table: speech_dictionary");
  EXPECT_EQ(call("speech_get_dictionary").error_text(), "no such table: speech_dictionary");
  database::shared_connection().clear();
  EXPECT_EQ(call("speech_get_dictionary").error_text(), "Database not initialized");
}

TEST_F(DictionaryCommandsTest, PairsLongestFirstPresenceAndHits) {
  add("york", "Yorkshire", true);
  add("new york", "New York", true);
  const auto pairs = load_dictionary_pairs();
  ASSERT_TRUE(pairs.ok());
  EXPECT_EQ(*pairs, (std::vector<DictionaryPair>{{"new york", "New York"}, {"york", "Yorkshire"}}));
  EXPECT_TRUE(*dictionary_contains_word("  NEW York "));
  EXPECT_FALSE(*dictionary_contains_word("boston"));
  database::shared_connection().clear();
  EXPECT_FALSE(*dictionary_contains_word("   ")) << "a blank word needs no database";
  EXPECT_FALSE(dictionary_contains_word("york").ok());
  ASSERT_TRUE(database::initialize_storage(data_dir_).database_ready);
  ASSERT_TRUE(record_dictionary_hit("york").ok());
  ASSERT_TRUE(record_dictionary_hit("YORK").ok()) << "the word exactly: no row changes";
  EXPECT_EQ(column("SELECT hit_count FROM speech_dictionary ORDER BY id"),
            (std::vector<std::string>{"1", "0"}));
}

}  // namespace
}  // namespace tavrelo::speech::tests
