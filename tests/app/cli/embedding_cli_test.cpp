#include <gtest/gtest.h>

#include "fakes/fake_model_server.h"
#include "support/sim_program_fixture.h"

// Re-embedding and the embedding controls as `tavrelo invoke` runs them against a model server.
namespace tavrelo::testing {
namespace {

using nlohmann::json;

class EmbeddingCli : public SimProgramTest {
 protected:
  void SetUp() override {
    invoke("set_preference", {{"key", "ollama_url"}, {"value", server_.base_url()}});
    invoke("set_preference", {{"key", "embed_model"}, {"value", "embed-model"}});
  }

  json answer(const std::string& command, const json& args = json::object()) {
    return json::parse(invoke(command, args));
  }
  std::size_t enabled_snippets() { return answer("get_embedding_status").at("total"); }

  fakes::FakeModelServer server_;
};

TEST_F(EmbeddingCli, ReEmbedsEverySnippetAfterAProbe) {
  add_snippet("hi", "Hello there");
  const std::size_t total = enabled_snippets();
  ASSERT_GE(total, 1u);
  EXPECT_EQ(answer("get_embedding_status")["embedded"], 0);

  const json result = answer("force_re_embed_all", {{"resume", false}});
  EXPECT_EQ(result, (json{{"successful", total}, {"failed", 0}, {"failures", json::array()}}));
  const auto requests = server_.requests_to("/api/embed");
  ASSERT_EQ(requests.size(), total + 1);
  EXPECT_EQ(requests[0].json()["input"].dump(), R"(["test"])");
  for (std::size_t i = 1; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].json()["model"], "embed-model");
    EXPECT_EQ(requests[i].json()["input"].size(), 1u);
  }
  EXPECT_EQ(answer("get_embedding_status"),
            (json{{"embedded", total}, {"total", total}, {"percentage", 100.0}}));
  EXPECT_EQ(
      answer("get_background_embedding_stats"),
      (json{{"clipboardTotal", 0}, {"clipboardPending", 0}, {"historyTotal", 0}, {"historyPending", 0}}));
}

TEST_F(EmbeddingCli, RefusedTextIsRetriedAtHalfItsTokens) {
  add_snippet("long", "one two three four five six seven eight nine ten eleven twelve");
  const std::size_t total = enabled_snippets();
  server_.script_once("/api/embed", {200, R"({"embeddings":[[1,0]]})"});      // the probe
  server_.script_once("/api/embed", {413, R"({"error":"input too long"})"});  // the first snippet

  const json result = answer("force_re_embed_all", {{"resume", false}, {"batchSize", 1}, {"maxTokens", 12}});
  EXPECT_EQ(result["successful"], total);
  const auto requests = server_.requests_to("/api/embed");
  ASSERT_GE(requests.size(), 3u);
  const std::string refused = requests[1].json()["input"][0];
  const std::string retried = requests[2].json()["input"][0];
  EXPECT_TRUE(refused.starts_with(retried));
  EXPECT_LT(retried.size(), refused.size());
}

TEST_F(EmbeddingCli, UnreachableServerFailsEachSnippetAndBadArgumentsFailFirst) {
  invoke("set_preference", {{"key", "ollama_url"}, {"value", "http://127.0.0.1:9"}});
  const std::size_t total = enabled_snippets();
  const json result = answer("force_re_embed_all", {{"resume", true}});
  EXPECT_EQ(result["successful"], 0);
  EXPECT_EQ(result["failed"], total);
  ASSERT_EQ(result["failures"].size(), total);
  EXPECT_TRUE(
      result["failures"][0]["reason"].get<std::string>().starts_with("Failed to generate embedding: "));
  EXPECT_EQ(answer("get_embedding_status")["embedded"], 0);

  const auto zero = program_.run(
      {"invoke", "force_re_embed_all", R"({"resume":false,"batchSize":0})", "--data-dir", data_.string()});
  EXPECT_NE(zero.exit_code, 0);
  EXPECT_EQ(zero.err, "batchSize must be at least 1\n");
  const auto undecodable =
      program_.run({"invoke", "force_re_embed_all", R"({"resume":"yes"})", "--data-dir", data_.string()});
  EXPECT_NE(undecodable.exit_code, 0);
  EXPECT_NE(undecodable.err.find("resume"), std::string::npos) << undecodable.err;
}

TEST_F(EmbeddingCli, ControlCommandsAnswerNull) {
  for (const char* command : {"pause_embedding", "resume_embedding", "stop_embedding"})
    EXPECT_EQ(answer(command), nullptr) << command;
}

}  // namespace
}  // namespace tavrelo::testing
