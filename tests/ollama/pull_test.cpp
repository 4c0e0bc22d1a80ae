#include "ollama/pull.h"

#include <gtest/gtest.h>

#include "ollama/model_server_fixture.h"
#include "support/recorded_events.h"

namespace tavrelo::ollama {
namespace {

using fakes::FakeJson;
using fakes::ScriptedReply;

class PullTest : public testing::ModelServerTest {
 protected:
  Status pull(const std::string& model) {
    return pull_model(client(), model,
                      [this](const Json& progress) { events_.record("progress", progress); });
  }
  std::vector<Json> progress() const { return events_.payloads_of("progress"); }

  testing::RecordedEvents events_;
};

const std::string kLayerLine =
    R"({"status":"pulling abc","digest":"sha256:abc","total":100,"completed":40,"extra":[1.5,"x"]})";

TEST(PullProgressReader, EveryLineIsHandedOnUnchangedWhateverTheChunking) {
  const std::string body = kLayerLine + "\n\n  {\"status\":\"success\"}  \r\nnot json\n{\"status\":\"tail\"}";
  for (std::size_t cut = 1; cut <= body.size(); ++cut) {
    std::vector<std::string> seen;
    PullProgressReader reader([&](const Json& line) { seen.push_back(line.dump()); });
    for (std::size_t at = 0; at < body.size(); at += cut)
      ASSERT_TRUE(reader.consume(body.substr(at, cut)).ok());
    ASSERT_TRUE(reader.finish().ok());
    EXPECT_EQ(seen, (std::vector<std::string>{kLayerLine, R"({"status":"success"})", R"({"status":"tail"})"}))
        << "chunks of " << cut;
    EXPECT_TRUE(reader.succeeded());
    EXPECT_FALSE(reader.completed());
  }
}

TEST(PullProgressReader, CompletionNeedsUnsignedCountsAndATotalOfAtLeastOne) {
  const struct {
    std::string line;
    bool completed;
  } cases[] = {
      {R"({"total":100,"completed":100})", true},    {R"({"total":100,"completed":150})", true},
      {R"({"total":100,"completed":99})", false},    {R"({"total":0,"completed":0})", false},
      {R"({"total":100,"completed":-1})", false},    {R"({"total":100,"completed":100.0})", false},
      {R"({"total":"100","completed":100})", false}, {R"({"completed":100})", false},
  };
  for (const auto& c : cases) {
    PullProgressReader reader({});
    ASSERT_TRUE(reader.consume(c.line + "\n").ok());
    EXPECT_EQ(reader.completed(), c.completed) << c.line;
  }
}

TEST(PullProgressReader, AnErrorTextEndsTheDownloadWithoutAnEvent) {
  std::vector<Json> seen;
  PullProgressReader reader([&](const Json& line) { seen.push_back(line); });
  EXPECT_TRUE(reader
                  .consume(R"({"error":{"code":5}})"
                           "\n")
                  .ok())
      << "an error that is not a text is progress";
  EXPECT_EQ(reader
                .consume(R"({"status":"x","error":"pull model manifest: file does not exist"})"
                         "\n{\"a\":1}\n")
                .error_text(),
            "pull model manifest: file does not exist");
  EXPECT_EQ(seen, std::vector<Json>{Json::parse(R"({"error":{"code":5}})")});

  PullProgressReader at_the_end({});
  ASSERT_TRUE(at_the_end.consume(R"({"error":"disk full"})").ok()) << "no line feed yet";
  EXPECT_EQ(at_the_end.finish().error_text(), "disk full");
}

TEST_F(PullTest, ProgressArrivesPerLineAndThePulledModelIsListedAfterwards) {
  server_.set_pull_layer_bytes(1000);
  server_.set_stream_chunk_bytes(7);
  store_models_cache({});
  ASSERT_TRUE(pull("llama3.2:3b").ok());

  ASSERT_EQ(server_.requests_to("/api/pull").size(), 1u);
  const auto request = server_.requests_to("/api/pull")[0];
  EXPECT_EQ(request.json(), FakeJson::parse(R"({"name":"llama3.2:3b","stream":true})"));
  EXPECT_FALSE(request.header("authorization"));
  const auto lines = progress();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3], Json::parse(R"({"status":"pulling aaaaaaaaaaaa","digest":"sha256:)" +
                                  std::string(64, 'a') + R"(","total":1000,"completed":1000})"));
  EXPECT_EQ(lines.back(), Json::parse(R"({"status":"success"})"));
  EXPECT_EQ(get_models_cached(client()).value().size(), 1u) << "the cache was emptied";
}

TEST_F(PullTest, AStreamBrokenAfterCompletionSucceedsAndOneBrokenBeforeFails) {
  ScriptedReply complete{200,
                         "",
                         {R"({"status":"pulling","total":5,"completed":5})"
                          "\n",
                          "{\"status\":\"verif"}};
  complete.drop_after_chunks = true;
  server_.script_once("/api/pull", complete);
  EXPECT_TRUE(pull("m").ok());
  EXPECT_EQ(progress().size(), 1u) << "the cut line is not guessed at";

  ScriptedReply partial{200,
                        "",
                        {R"({"status":"pulling","total":5,"completed":4})"
                         "\n"}};
  partial.drop_after_chunks = true;
  server_.script_once("/api/pull", partial);
  const Status broken = pull("m");
  ASSERT_FALSE(broken.ok());
  EXPECT_TRUE(broken.error_text().starts_with("error sending request for url (http://127.0.0.1:"))
      << broken.error_text();
}

TEST_F(PullTest, FailuresKeepTheirTexts) {
  server_.script_once("/api/pull",
                      ScriptedReply{404, R"({"error":"pull model manifest: file does not exist"})"});
  EXPECT_EQ(
      pull("nope").error_text(),
      R"(Ollama API error (status 404 Not Found): {"error":"pull model manifest: file does not exist"})");

  server_.script_once("/api/pull", ScriptedReply{200,
                                                 "",
                                                 {R"({"status":"pulling manifest"})"
                                                  "\n",
                                                  R"({"error":"max retries exceeded"})"
                                                  "\n"}});
  store_models_cache({OllamaModel{"kept", 1}});
  EXPECT_EQ(pull("m").error_text(), "max retries exceeded");
  EXPECT_EQ(progress().size(), 1u);
  server_.set_installed_models({});
  EXPECT_EQ(get_models_cached(client()).value().size(), 1u) << "a server error leaves the cache";

  EXPECT_FALSE(pull_model(unreachable_client(), "m").ok());
}

TEST_F(PullTest, AStreamEndingWithoutSuccessStillSucceeds) {
  server_.set_installed_models({FakeJson{{"name", "llama3.2:3b-instruct-q4"}}});
  server_.script_once("/api/pull", ScriptedReply{200, R"({"status":"pulling manifest"})"});
  EXPECT_TRUE(pull(" LLAMA3.2:3b ").ok());
  EXPECT_EQ(server_.requests_to("/api/tags").size(), 1u) << "the list is asked whether the model came";
}

TEST(PulledModelMatches, ComparesTrimmedLowerCaseReferencesAndPrefixes) {
  const struct {
    std::string_view requested, installed;
    bool matches;
  } cases[] = {
      {" Llama3.2:3B ", "llama3.2:3b", true},
      {"llama3.2", "llama3.2:latest", true},
      {"llama3.2:latest", "llama3.2", true},
      {"hf.co/x/tavrelo-qwen-1.5b-gguf", "hf.co/x/Tavrelo-Qwen-1.5b-gguf:Q4", true},
      {"hf.co/x/tavrelo-qwen-1.5b-gguf", "tavrelo-qwen:latest", true},
      {"qwen2.5:7b", "llama3.2:3b", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pulled_model_matches(c.requested, c.installed), c.matches)
        << c.requested << " / " << c.installed;
}

}  // namespace
}  // namespace tavrelo::ollama
