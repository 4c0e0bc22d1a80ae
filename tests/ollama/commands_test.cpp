#include <gtest/gtest.h>

#include "ollama/ai_requests.h"
#include "ollama/model_commands_fixture.h"
#include "embeddings/vector_cache.h"

namespace tavrelo::commands {
namespace {

class ModelCommandsTest : public testing::ModelCommandsTest {
 protected:
  void SetUp() override {
    testing::ModelCommandsTest::SetUp();
    embeddings::embedding_cache().reset();
  }
  void TearDown() override {
    embeddings::embedding_cache().reset();
    testing::ModelCommandsTest::TearDown();
  }
};

TEST_F(ModelCommandsTest, TrustAndCancellationCommands) {
  EXPECT_EQ(invoke("is_ollama_url_trusted", Json{{"url", "http://10.evil.example"}}).value(), Json(false));
  EXPECT_EQ(invoke("is_ollama_url_trusted", Json{{"url", "http://192.168.0.2:11434"}}).value(), Json(true));

  EXPECT_EQ(invoke("cancel_ai_generation", Json{{"requestId", "gone"}}).error_text(),
            "AI request is no longer active");
  auto guard = ollama::register_ai_request("live");
  ASSERT_TRUE(guard.ok());
  EXPECT_EQ(invoke("cancel_ai_generation", Json{{"requestId", "live"}}).value(), Json(nullptr));
  EXPECT_TRUE(guard->flag().aborted());
}

TEST_F(ModelCommandsTest, SemanticSearchAnswersPairs) {
  embeddings::embedding_cache().replace_all_and_mark_ready({{"u1", {1.0f, 0.0f}}, {"u2", {0.0f, 1.0f}}});
  server_.set_embedding("q", {1.0f, 0.0f});
  const auto pairs = invoke("semantic_search", Json{{"query", "q"}, {"limit", 1}});
  ASSERT_TRUE(pairs.ok()) << pairs.error_text();
  EXPECT_EQ(pairs.value(), Json::parse(R"([["u1",1.0]])"));

  server_.script_once("/api/embed", fakes::ScriptedReply{500, "down"});
  EXPECT_EQ(invoke("semantic_search", Json{{"query", "q"}, {"limit", 1}}).error_text(),
            "Ollama API error (status 500 Internal Server Error): down");
}

}  // namespace
}  // namespace tavrelo::commands
