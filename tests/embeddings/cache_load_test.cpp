#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "commands/ai/embedding_commands.h"
#include "database/preference_store.h"
#include "database/storage_init.h"
#include "fakes/fake_model_server.h"
#include "ollama/models.h"
#include "embeddings/embedding_store.h"
#include "embeddings/vector_cache.h"
#include "support/commands_on_storage.h"
#include "support/shared_sql.h"

namespace tavrelo::embeddings {
namespace {

// Snippets with stored vectors in a started storage, as a new process finds them: the vectors on
// disk only, the cache never loaded (what `tavrelo invoke` starts with).
class CacheLoadTest : public tavrelo::testing::CommandsOnStorageTest {
 protected:
  CacheLoadTest() : CommandsOnStorageTest(commands::register_embedding_commands) {}

  void SetUp() override {
    embedding_cache().reset();
    ollama::invalidate_models_cache();
    const auto report = database::initialize_storage(data_dir_);
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
    ASSERT_TRUE(database::write_preference("ollama_url", server_.base_url()).ok());
    ASSERT_TRUE(database::write_preference("embed_model", "embed-model").ok());
    server_.set_embedding("greeting", {1.0f, 0.0f, 0.0f});
    add_snippet("near", "hello there", {1.0f, 0.0f, 0.0f});
    add_snippet("mid", "greeting", {0.28f, 0.96f, 0.0f});
    add_snippet("far", "see you", {0.0f, 1.0f, 0.0f});
    embedding_cache().reset();
  }
  void TearDown() override {
    embedding_cache().reset();
    ollama::invalidate_models_cache();
  }

  void add_snippet(const std::string& uuid, const std::string& keyword, const EmbeddingVector& vector) {
    tavrelo::testing::execute_shared_sql(
        "INSERT INTO snippets (uuid, name, keyword, snippet, enabled, created_at, modified_at) VALUES ('" +
        uuid + "', '" + keyword + "', '" + keyword + "', 'text', 1, '2026-01-01', '2026-01-01')");
    ASSERT_TRUE(save_snippet_embedding(uuid, vector).ok());
  }

  const Json query_ = {{"query", "greeting"}, {"limit", 5}};
  fakes::FakeModelServer server_;
};

TEST_F(CacheLoadTest, SearchesAnswerAsAfterTheStartUpLoad) {
  const Json semantic = ok("semantic_search", query_);
  const Json hybrid = ok("hybrid_search", query_);
  ASSERT_EQ(semantic.size(), 3u) << semantic.dump();
  EXPECT_EQ(semantic[0][0], "near");
  EXPECT_EQ(semantic[1][0], "mid");
  EXPECT_EQ(semantic[2][0], "far");

  embedding_cache().reset();
  warm_embedding_cache();
  EXPECT_EQ(ok("semantic_search", query_), semantic);
  EXPECT_EQ(ok("hybrid_search", query_), hybrid);
}

TEST_F(CacheLoadTest, FirstSearchesAtOnceShareOneLoad) {
  constexpr int kReaders = 4;
  std::vector<CacheSnapshot> snapshots(kReaders);
  {
    std::vector<std::jthread> readers;
    for (int i = 0; i < kReaders; ++i)
      readers.emplace_back([&snapshots, i] { snapshots[i] = snapshot_embedding_cache().value(); });
  }
  ASSERT_EQ(snapshots[0]->size(), 3u);
  for (const auto& snapshot : snapshots) EXPECT_EQ(snapshot, snapshots[0]);
}

}  // namespace
}  // namespace tavrelo::embeddings
