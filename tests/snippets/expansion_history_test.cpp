#include <gtest/gtest.h>

#include "database/preference_store.h"
#include "fakes/fake_model_server.h"
#include "embeddings/embedding_store.h"
#include "snippet_fixture.h"

namespace tavrelo::snippets::tests {
namespace {

std::vector<std::int64_t> ids_of(const Json& entries) {
  std::vector<std::int64_t> ids;
  for (const auto& entry : entries) ids.push_back(entry["id"].get<std::int64_t>());
  return ids;
}

class ExpansionHistoryTest : public SnippetTest {
 protected:
  void SetUp() override {
    start();
    ASSERT_TRUE(database::write_preference("ollama_url", "http://127.0.0.1:9").ok());
  }

  std::int64_t add_row(const std::string& text, const std::string& name = "n",
                       const std::string& keyword = "k") {
    exec(
        "INSERT INTO snippet_history (snippet_uuid, snippet_name, snippet_keyword, expanded_text, "
        "source_app, "
        "created_at) VALUES (NULL, '" +
        name + "', '" + keyword + "', '" + text + "', 'app.exe', 't')");
    return count("SELECT MAX(id) FROM snippet_history");
  }

  void use_model_server() {
    ASSERT_TRUE(database::write_preference("ollama_url", server_.base_url()).ok());
    ASSERT_TRUE(database::write_preference("embed_model", "embed-model").ok());
  }

  void embed_row(std::int64_t id, std::vector<float> vector) {
    ASSERT_TRUE(embeddings::save_history_embedding(id, vector).ok());
  }

  Json history(Json args = Json::object()) { return ok("get_snippet_history", std::move(args)); }

  fakes::FakeModelServer server_;
};

TEST_F(ExpansionHistoryTest, ListsNewestFirstWithTheDefaultLimit) {
  for (int i = 0; i < 105; ++i) add_row("row");
  const Json all = history();
  ASSERT_EQ(all.size(), 100u);
  EXPECT_EQ(all[0]["id"], 105);
  EXPECT_EQ(all[0].dump(),
            R"({"id":105,"snippet_uuid":null,"snippet_name":"n","snippet_keyword":"k","expanded_text":"row",)"
            R"("content_type":"Text","source_app":"app.exe","created_at":"t"})");
  EXPECT_EQ(history({{"search", ""}, {"limit", 2}}).size(), 2u);
  EXPECT_FALSE(call("get_snippet_history", {{"limit", -1}}).ok());
}

TEST_F(ExpansionHistoryTest, WithoutTheModelServerSearchesTheTextNewestFirst) {
  const auto a = add_row("Dear Anna");
  add_row("nothing");
  const auto b = add_row("x", "annas note");
  const auto c = add_row("x", "n", "ANNA");
  EXPECT_EQ(ids_of(history({{"search", "anna"}})), (std::vector<std::int64_t>{c, b, a}));
  EXPECT_EQ(history({{"search", "%"}}).size(), 4u);
  EXPECT_EQ(history({{"search", "anna"}, {"limit", 1}}).size(), 1u);
}

TEST_F(ExpansionHistoryTest, MeaningRanksAboveTheThresholdMostSimilarFirst) {
  use_model_server();
  server_.set_embedding("greeting", {1.0f, 0.0f});
  const auto far = add_row("unrelated");
  const auto near = add_row("hello there");
  const auto nearer = add_row("hi");
  const auto edge = add_row("so-so");
  embed_row(far, {0.0f, 1.0f});
  embed_row(near, {0.8f, 0.6f});
  embed_row(nearer, {1.0f, 0.05f});
  embed_row(edge, {0.3f, 0.95f});  // about 0.3: kept
  EXPECT_EQ(ids_of(history({{"search", "greeting"}})), (std::vector<std::int64_t>{nearer, near, edge}));
  EXPECT_EQ(ids_of(history({{"search", "greeting"}, {"limit", 1}})), std::vector<std::int64_t>{nearer});
}

TEST_F(ExpansionHistoryTest, NothingSimilarEnoughFallsBackToTheTextSearch) {
  use_model_server();
  server_.set_embedding("hello", {1.0f, 0.0f});
  const auto match = add_row("hello world");
  const auto other = add_row("bye");
  embed_row(match, {0.0f, 1.0f});
  embed_row(other, {0.1f, 1.0f});  // below 0.2
  EXPECT_EQ(ids_of(history({{"search", "hello"}})), std::vector<std::int64_t>{match});
}

TEST_F(ExpansionHistoryTest, AnUnreadableRowFailsTheList) {
  add_row("x");
  exec("UPDATE snippet_history SET content_type = NULL");
  EXPECT_EQ(call("get_snippet_history").error_text(),
            "Invalid column type Null at index: 5, name: content_type");
}

TEST_F(ExpansionHistoryTest, DeleteAndClear) {
  const auto a = add_row("a");
  const auto b = add_row("b");
  EXPECT_EQ(ok("delete_snippet_history_entry", {{"id", a}}), Json(nullptr));
  EXPECT_EQ(ok("delete_snippet_history_entry", {{"id", 9999}}), Json(nullptr));
  EXPECT_EQ(ids_of(history()), std::vector<std::int64_t>{b});
  EXPECT_EQ(ok("clear_snippet_history"), Json(nullptr));
  EXPECT_EQ(history(), Json::array());
  EXPECT_EQ(ok("clear_snippet_history"), Json(nullptr));
}

TEST_F(SnippetTest, HistoryCommandsNeedTheDatabase) {
  for (const char* command : {"get_snippet_history", "clear_snippet_history"})
    EXPECT_EQ(call(command).error_text(), "Database not initialized") << command;
  EXPECT_EQ(call("get_snippet_history", {{"search", "x"}}).error_text(), "Database not initialized");
}

}  // namespace
}  // namespace tavrelo::snippets::tests
