#include <gtest/gtest.h>

#include "ollama/model_server_fixture.h"
#include "embeddings/hybrid_search.h"
#include "embeddings/semantic_search.h"
#include "embeddings/vector_cache.h"

namespace tavrelo::embeddings {
namespace {

Json snippet(const std::string& uuid, const std::string& keyword, const std::string& name,
             const std::string& content, const std::string& description = "") {
  return Json{{"uuid", uuid}, {"name", name}, {"keyword", keyword}, {"snippet", content},
              {"description", description}, {"enabled", true}};
}

std::vector<std::pair<std::string, float>> uuids_and_scores(const std::vector<Json>& results) {
  std::vector<std::pair<std::string, float>> out;
  for (const auto& result : results) out.emplace_back(result["uuid"].get<std::string>(), result["score"].get<float>());
  return out;
}

class SearchTest : public testing::ModelServerTest {
 protected:
  void SetUp() override {
    ModelServerTest::SetUp();
    embedding_cache().reset();
    embedding_cache().replace_all_and_mark_ready(
        {{"near", {1.0f, 0.0f, 0.0f}}, {"far", {0.0f, 1.0f, 0.0f}}, {"mid", {0.28f, 0.96f, 0.0f}}});
    server_.set_embedding("greeting", {1.0f, 0.0f, 0.0f});
  }
  void TearDown() override {
    embedding_cache().reset();
    ModelServerTest::TearDown();
  }

  HybridSearchServices services() {
    HybridSearchServices hooks;
    hooks.load_snippets = [this]() -> Result<std::vector<Json>> { return snippets_; };
    hooks.announce_model_pull = [this] { ++pull_announcements_; };
    hooks.record_usage = [this](const SearchUsage& usage) { usages_.push_back(usage); };
    return hooks;
  }

  std::vector<Json> snippets_{snippet("near", "hi", "Hello", "hello there"), snippet("far", "bye", "Bye", "see you"),
                              snippet("mid", "greeting", "Greeting", "good day")};
  int pull_announcements_ = 0;
  std::vector<SearchUsage> usages_;
};

TEST_F(SearchTest, SemanticSearchRanksCachedVectorsByCosine) {
  auto hits = semantic_search_snippets("greeting", 2);
  ASSERT_TRUE(hits.ok()) << hits.error_text();
  ASSERT_EQ(hits->size(), 2u);
  EXPECT_EQ(hits->at(0).first, "near");
  EXPECT_FLOAT_EQ(hits->at(0).second, 1.0f);
  EXPECT_EQ(hits->at(1).first, "mid");
  EXPECT_NEAR(hits->at(1).second, 0.28f, 1e-6f);
  EXPECT_EQ(server_.requests_to("/api/embed")[0].json()["input"], fakes::FakeJson::array({"greeting"}));
}

TEST_F(SearchTest, SemanticSearchEdgeCases) {
  EXPECT_TRUE(semantic_search_snippets("   ", 5)->empty());
  EXPECT_TRUE(server_.requests_to("/api/embed").empty());

  EXPECT_TRUE(semantic_search_snippets("greeting", 0)->empty());
  EXPECT_EQ(server_.requests_to("/api/embed").size(), 1u);

  server_.script_once("/api/embed", fakes::ScriptedReply{200, R"({"embeddings":[]})"});
  EXPECT_EQ(semantic_search_snippets("greeting", 5).error_text(), kNoEmbeddingReturned);
  server_.script_once("/api/embed", fakes::ScriptedReply{503, "busy"});
  EXPECT_EQ(semantic_search_snippets("greeting", 5).error_text(), "Ollama API error (status 503 Service Unavailable): busy");
}

TEST_F(SearchTest, HybridMergesKeywordAndSemanticScores) {
  const auto results = hybrid_search(client(), "greeting", 20, services());
  // near: cosine 1.0 only; mid: keyword equal (1.0) × 0.5 + cosine 0.28; far: cosine 0 → dropped.
  const auto ranked = uuids_and_scores(results);
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(ranked[0].first, "near");
  EXPECT_FLOAT_EQ(ranked[0].second, 1.0f);
  EXPECT_EQ(ranked[1].first, "mid");
  EXPECT_NEAR(ranked[1].second, 0.78f, 1e-6f);
  EXPECT_EQ(results[0].begin().key(), "score");
  ASSERT_EQ(usages_.size(), 1u);
  EXPECT_EQ(usages_[0].result_count, 2u);
}

TEST_F(SearchTest, HybridFallsBackToKeywordsWhenTheServerIsDown) {
  const auto results = hybrid_search(unreachable_client(), "GREETING", 20, services());
  EXPECT_EQ(uuids_and_scores(results), (std::vector<std::pair<std::string, float>>{{"mid", 1.0f}}));
  EXPECT_EQ(pull_announcements_, 1);
}

TEST_F(SearchTest, HybridPullsAMissingEmbeddingModelAndRetries) {
  server_.set_missing_model("embed-model");
  const auto results = hybrid_search(client(), "greeting", 20, services());
  EXPECT_EQ(pull_announcements_, 1);
  const auto pulls = server_.requests_to("/api/pull");
  ASSERT_EQ(pulls.size(), 1u);
  EXPECT_EQ(pulls[0].body, R"({"name":"embed-model"})");
  EXPECT_EQ(server_.requests_to("/api/embed").size(), 2u);
  EXPECT_EQ(uuids_and_scores(results).size(), 2u);  // semantic matches present
}

TEST_F(SearchTest, BlankQueryStillRecordsUsage) {
  EXPECT_TRUE(hybrid_search(client(), "  ", 20, services()).empty());
  ASSERT_EQ(usages_.size(), 1u);
  EXPECT_EQ(usages_[0].result_count, 0u);
  EXPECT_TRUE(server_.requests_to("/api/embed").empty());
}

TEST(HybridRanking, KeywordRulesThresholdAndTies) {
  const std::vector<Json> snippets{
      snippet("name-and-content", "x", "my greeting", "a greeting"), snippet("content", "x", "n", "greeting!"),
      snippet("desc", "x", "n", "c", "Greeting card"), snippet("key-part", "greetings", "n", "c"),
      snippet("tie-1", "q", "n", "c"), snippet("tie-2", "q", "n", "c"), snippet("Ärger", "ärger", "n", "c")};
  EXPECT_EQ(uuids_and_scores(rank_hybrid(snippets, " Greeting ", std::nullopt, 10)),
            (std::vector<std::pair<std::string, float>>{
                {"key-part", 0.8f}, {"name-and-content", 0.7f}, {"desc", 0.5f}, {"content", 0.3f}}));
  EXPECT_EQ(uuids_and_scores(rank_hybrid(snippets, "ÄRGER", std::nullopt, 10)).at(0).second, 1.0f);

  const SemanticScores semantic{{"tie-1", 0.1f}, {"tie-2", 0.1001f}};
  EXPECT_EQ(uuids_and_scores(rank_hybrid(snippets, "zzz", semantic, 10)),
            (std::vector<std::pair<std::string, float>>{{"tie-2", 0.1001f}}));
  const SemanticScores equal{{"tie-2", 0.5f}, {"tie-1", 0.5f}};
  EXPECT_EQ(uuids_and_scores(rank_hybrid(snippets, "zzz", equal, 10)),
            (std::vector<std::pair<std::string, float>>{{"tie-1", 0.5f}, {"tie-2", 0.5f}}));
  EXPECT_EQ(rank_hybrid(snippets, "zzz", equal, 1).size(), 1u);
  const SemanticScores strong{{"key-part", 0.9f}};
  EXPECT_EQ(uuids_and_scores(rank_hybrid(snippets, "greetings", strong, 10)).at(0).second, 1.0f);
  // Semantic scores present but empty (cache not yet loaded): keyword matches at half weight.
  EXPECT_EQ(uuids_and_scores(rank_hybrid(snippets, "greetings", SemanticScores{}, 10)).at(0).second, 0.5f);
}

}  // namespace
}  // namespace tavrelo::embeddings
