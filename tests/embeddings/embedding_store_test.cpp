#include "embeddings/embedding_store.h"

#include <gtest/gtest.h>

#include "database/shared_connection.h"
#include "ollama/model_server_fixture.h"
#include "embeddings/embed_worker_control.h"
#include "embeddings/vector_cache.h"
#include "support/shared_sql.h"

namespace tavrelo::embeddings {
namespace {

class EmbeddingStoreTest : public testing::ModelServerTest {
 protected:
  void SetUp() override {
    ModelServerTest::SetUp();
    embedding_cache().reset();
  }
  void TearDown() override {
    embedding_cache().reset();
    ModelServerTest::TearDown();
  }
  void exec(std::string_view sql) { tavrelo::testing::execute_shared_sql(sql); }
  void add_snippet(const std::string& uuid, bool enabled) {
    exec("INSERT INTO snippets (uuid, name, keyword, snippet, enabled, created_at, modified_at) VALUES ('" +
         uuid + "', 'n', '" + uuid + "', 's', " + (enabled ? "1" : "0") + ", '2026-01-01', '2026-01-01')");
  }
  std::vector<RowVector> rows(std::string_view sql) {
    auto loaded = database::shared_connection().with_connection(
        [sql](database::Connection& connection) { return load_row_embeddings(connection, sql); });
    EXPECT_TRUE(loaded.ok()) << loaded.error_text();
    return loaded.ok() ? loaded.value() : std::vector<RowVector>{};
  }
};

TEST_F(EmbeddingStoreTest, SavedVectorsReadBackAndWarmTheCache) {
  add_snippet("on", true);
  add_snippet("off", false);
  ASSERT_TRUE(save_snippet_embedding("on", {0.5f, -0.5f}).ok());
  ASSERT_TRUE(save_snippet_embedding("off", {1.0f, 0.0f}).ok());

  EXPECT_FALSE(embedding_cache_ready());  // saving does not stand in for the start-up load
  warm_embedding_cache();
  ASSERT_TRUE(embedding_cache_ready());
  const auto snapshot = snapshot_embedding_cache();
  ASSERT_TRUE(snapshot.ok());
  const auto& entries = *snapshot.value();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].uuid, "on");
  EXPECT_EQ(*entries[0].vector, (EmbeddingVector{63.0f / 127.0f, -63.0f / 127.0f}));
}

TEST_F(EmbeddingStoreTest, ListsEnabledSnippetsThatHaveAVector) {
  add_snippet("with", true);
  add_snippet("without", true);
  add_snippet("disabled", false);
  ASSERT_TRUE(save_snippet_embedding("with", {0.5f}).ok());
  ASSERT_TRUE(save_snippet_embedding("disabled", {0.5f}).ok());
  EXPECT_EQ(list_embedded_snippet_uuids().value(), (std::set<std::string>{"with"}));
  database::shared_connection().clear();
  EXPECT_EQ(list_embedded_snippet_uuids().error_text(), "Database not initialized");
}

TEST_F(EmbeddingStoreTest, SnippetSaverKeepsFullValuesInTheCacheEvenWithoutARow) {
  embedding_cache().replace_all_and_mark_ready({});
  const auto before = snapshot_embedding_cache().value();
  EXPECT_TRUE(before->empty());
  ASSERT_TRUE(save_snippet_embedding("no-such-row", {0.123f}).ok());
  const auto after = snapshot_embedding_cache().value();
  ASSERT_EQ(after->size(), 1u);
  EXPECT_EQ(*after->at(0).vector, EmbeddingVector{0.123f});
  EXPECT_TRUE(before->empty());  // an earlier snapshot does not change
  EXPECT_EQ(snapshot_embedding_cache().value(), after);
}

TEST_F(EmbeddingStoreTest, RowSaversAndReader) {
  exec("INSERT INTO clipboard_history (id, content, created_at) VALUES (7, 'c', '2026-01-01')");
  exec(
      "INSERT INTO snippet_history (id, snippet_name, expanded_text, created_at) VALUES (9, 'n', 'e', "
      "'2026')");
  ASSERT_TRUE(save_clipboard_embedding(7, {1.0f, -1.0f}).ok());
  ASSERT_TRUE(save_history_embedding(9, {0.0f}).ok());
  ASSERT_TRUE(save_history_embedding(404, {0.0f}).ok());
  const auto clipboard = rows("SELECT id, embedding FROM clipboard_history WHERE embedding IS NOT NULL");
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard[0], (RowVector{7, {1.0f, -1.0f}}));
  EXPECT_EQ(rows("SELECT id, embedding FROM snippet_history WHERE embedding IS NOT NULL").size(), 1u);

  auto wrong = database::shared_connection().with_connection([](database::Connection& connection) {
    return load_row_embeddings(connection, "SELECT content, embedding FROM clipboard_history");
  });
  ASSERT_FALSE(wrong.ok());
  EXPECT_NE(wrong.error_text().find("Invalid column type Text at index: 0"), std::string::npos);
}

TEST_F(EmbeddingStoreTest, FailuresWithoutADatabaseAndWithABrokenCache) {
  database::shared_connection().clear();
  EXPECT_EQ(save_snippet_embedding("u", {1.0f}).error_text(), "Database not initialized");
  EXPECT_EQ(save_clipboard_embedding(1, {1.0f}).error_text(), "Database not initialized");
  warm_embedding_cache();
  EXPECT_FALSE(embedding_cache_ready());

  embedding_cache().replace_all_and_mark_ready({{"a", {1.0f}}});
  embedding_cache().mark_broken();
  EXPECT_EQ(snapshot_embedding_cache().error_text(), kCacheReadLockFailed);
}

}  // namespace
}  // namespace tavrelo::embeddings
