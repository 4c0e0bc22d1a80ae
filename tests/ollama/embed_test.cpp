#include <gtest/gtest.h>

#include "ollama/embed.h"
#include "ollama/model_server_fixture.h"

namespace tavrelo::ollama {
namespace {

using EmbedTest = testing::ModelServerTest;
using fakes::FakeJson;

TEST_F(EmbedTest, ReturnsOneVectorPerTextWithTheBearerKey) {
  set_preference("ollama_api_key", "k");
  server_.set_embedding_dimension(4);
  auto vectors = embed_texts(client(), {"a", "b"});
  ASSERT_TRUE(vectors.ok()) << vectors.error_text();
  ASSERT_EQ(vectors->size(), 2u);
  EXPECT_EQ(vectors->at(0), fakes::FakeModelServer::hashed_embedding("a", 4));
  const auto sent = server_.requests_to("/api/embed");
  EXPECT_EQ(sent[0].body, R"({"model":"embed-model","input":["a","b"],"keep_alive":"5m"})");
  EXPECT_EQ(sent[0].header("authorization"), "Bearer k");
}

TEST_F(EmbedTest, KeepAliveFollowsTheStrategy) {
  struct Case {
    std::optional<std::string> strategy;
    std::optional<std::string> keep_alive;
    std::string expected;
  };
  const Case cases[] = {
      {"on_demand", "10m", "0s"}, {"balanced", std::nullopt, "1m"}, {"Balanced", std::nullopt, "5m"},
      {std::nullopt, "Never", "Never"}, {"disabled", " 3m ", " 3m "}, {"balanced", "  ", "1m"},
  };
  for (const auto& c : cases) {
    c.strategy ? set_preference("ai_embedding_strategy", *c.strategy) : remove_preference("ai_embedding_strategy");
    c.keep_alive ? set_preference("ai_keep_alive", *c.keep_alive) : remove_preference("ai_keep_alive");
    EXPECT_EQ(build_embed_request(client(), {"x"})["keep_alive"], c.expected) << c.strategy.value_or("<none>");
  }
}

TEST_F(EmbedTest, ContextSizeOption) {
  const std::pair<std::string, std::optional<int>> cases[] = {
      {"8192", 8192}, {"+512", 512}, {"default", std::nullopt}, {"0", std::nullopt},
      {"-5", std::nullopt}, {"8k", std::nullopt}, {"8192 ", std::nullopt}, {" 8192", std::nullopt},
  };
  for (const auto& [stored, expected] : cases) {
    set_preference("ai_embedding_num_ctx", stored);
    const Json body = build_embed_request(client(), {"x"});
    if (expected) {
      EXPECT_EQ(body["options"], (Json{{"num_ctx", *expected}})) << stored;
      std::vector<std::string> keys;
      for (const auto& [key, value] : body.items()) keys.push_back(key);
      EXPECT_EQ(keys, (std::vector<std::string>{"model", "input", "options", "keep_alive"}));
    } else {
      EXPECT_FALSE(body.contains("options")) << stored;
    }
  }
}

TEST_F(EmbedTest, EmptyAnswersAndErrors) {
  server_.script_once("/api/embed", fakes::ScriptedReply{200, R"({"embeddings":[]})"});
  auto empty = embed_texts(client(), {"x"});
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());

  server_.script_once("/api/embed", fakes::ScriptedReply{200, R"({"model":"m"})"});
  EXPECT_EQ(embed_texts(client(), {"x"}).error_text().rfind("error decoding response body: missing field `embeddings`", 0), 0u);

  server_.set_missing_model("embed-model");
  EXPECT_EQ(embed_texts(client(), {"x"}).error_text(),
            R"(Ollama API error (status 404 Not Found): {"error":"model \"embed-model\" not found, try pulling it first"})");
}

}  // namespace
}  // namespace tavrelo::ollama
