#include <gtest/gtest.h>

#include "ollama/generate.h"
#include "ollama/model_server_fixture.h"

namespace tavrelo::ollama {
namespace {

using GenerateTest = testing::ModelServerTest;
using fakes::FakeJson;

TEST_F(GenerateTest, SendsTheRequestBodyWithItsKeysInOrder) {
  auto text = generate(client(), "Hi", std::nullopt, std::nullopt);
  ASSERT_TRUE(text.ok()) << text.error_text();
  EXPECT_EQ(*text, "Hello, world");
  auto sent = server_.requests_to("/api/generate");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"model":"chat-model","prompt":"Hi","stream":false,"keep_alive":"5m"})");
  EXPECT_EQ(sent[0].header("content-type"), "application/json");
  EXPECT_FALSE(sent[0].header("authorization"));
}

TEST_F(GenerateTest, OverridesSystemOptionsImagesAndBearerKey) {
  set_preference("ollama_api_key", " key-1 ");
  const Json options = Json{{"temperature", 0.2}, {"stop", {"\n"}}};
  ASSERT_TRUE(generate_with_keep_alive(client(), "p", "sys", options, "  ", " NEVER ").ok());
  ASSERT_TRUE(generate_with_model(client(), "p", std::nullopt, std::nullopt, " other ").ok());
  ASSERT_TRUE(generate_with_images(client(), "p", std::nullopt, {}, std::nullopt).ok());

  auto sent = server_.requests_to("/api/generate");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].body,
            R"({"model":"chat-model","prompt":"p","system":"sys","stream":false,)"
            R"("options":{"temperature":0.2,"stop":["\n"]},"keep_alive":"-1"})");
  EXPECT_EQ(sent[1].json()["model"], " other ");
  EXPECT_EQ(sent[2].json()["images"], FakeJson::array());
  for (const auto& request : sent) EXPECT_EQ(request.header("authorization"), "Bearer key-1");
}

TEST_F(GenerateTest, ErrorTexts) {
  server_.script_once("/api/generate", fakes::ScriptedReply{500, "boom"});
  auto status = generate(client(), "p", std::nullopt, std::nullopt);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error_text(), "Ollama API error (status 500 Internal Server Error): boom");

  server_.script_once("/api/generate", fakes::ScriptedReply{200, R"({"response":"x"})"});
  auto undecodable = generate(client(), "p", std::nullopt, std::nullopt);
  ASSERT_FALSE(undecodable.ok());
  EXPECT_TRUE(undecodable.error_text().starts_with("error decoding response body: missing field `done`"));

  auto unreachable = generate(unreachable_client(), "p", std::nullopt, std::nullopt);
  ASSERT_FALSE(unreachable.ok());
  EXPECT_TRUE(unreachable.error_text().starts_with("error sending request for url (http://127.0.0.1:9)"))
      << unreachable.error_text();
}

TEST_F(GenerateTest, LatencyLineOnlyWithMetrics) {
  ::testing::internal::CaptureStderr();
  log_generate_latency(GenerateResponse{"x", true});
  GenerateResponse with_count{"x", true};
  with_count.eval_count = 9;
  log_generate_latency(with_count);
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find(R"({"eval_count":9,"eval_duration_ns":null,"event":"ollama_generate",)"
                        R"("load_duration_ns":null,"prompt_eval_count":null,"prompt_eval_duration_ns":null,)"
                        R"("total_duration_ns":null})"),
            std::string::npos)
      << logged;
  EXPECT_EQ(logged.find("OLLAMA_LATENCY"), logged.rfind("OLLAMA_LATENCY"));
}

class StreamTest : public GenerateTest {
 protected:
  Result<std::string> stream(std::vector<std::string>* seen = nullptr, std::size_t stop_after = 0) {
    return generate_stream(client(), "p", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           [&, count = std::size_t{0}](const GenerateResponse& piece) mutable {
                             if (seen) seen->push_back(piece.response);
                             return stop_after == 0 || ++count < stop_after;
                           });
  }
};

TEST_F(StreamTest, PiecesSplitAtArbitraryBytesArriveInOrder) {
  server_.set_generated_pieces({"Ha", "llo ", "Wé", "lt"});
  server_.set_stream_chunk_bytes(7);
  std::vector<std::string> seen;
  auto text = stream(&seen);
  ASSERT_TRUE(text.ok()) << text.error_text();
  EXPECT_EQ(*text, "Hallo Wélt");
  EXPECT_EQ(seen, (std::vector<std::string>{"Ha", "llo ", "Wé", "lt", ""}));
  EXPECT_EQ(server_.requests_to("/api/generate")[0].json()["stream"], true);
}

TEST_F(StreamTest, HandlerCanStopReading) {
  server_.set_generated_pieces({"one", "two", "three"});
  auto text = stream(nullptr, 2);
  ASSERT_TRUE(text.ok()) << text.error_text();
  EXPECT_EQ(*text, "onetwo");
}

TEST_F(StreamTest, LastLineWithoutLineFeedIsFlushed) {
  server_.script_once("/api/generate",
                      fakes::ScriptedReply{200, "", {R"({"response":"a","done":false})" "\n", R"({"response":"b","done":true})"}});
  auto text = stream();
  ASSERT_TRUE(text.ok()) << text.error_text();
  EXPECT_EQ(*text, "ab");
}

TEST_F(StreamTest, Failures) {
  server_.script_once("/api/generate", fakes::ScriptedReply{404, R"({"error":"model not found"})"});
  EXPECT_EQ(stream().error_text(), "Ollama API error: 404 Not Found");

  server_.script_once("/api/generate",
                      fakes::ScriptedReply{200, "", {R"({"response":"a","done":false})" "\n", "oops\n"}, true});
  auto bad_line = stream();
  ASSERT_FALSE(bad_line.ok());
  EXPECT_TRUE(bad_line.error_text().starts_with("Invalid Ollama stream response: ")) << bad_line.error_text();

  fakes::ScriptedReply dropped{200, "", {R"({"response":"a","done":false})" "\n"}};
  dropped.drop_after_chunks = true;
  server_.script_once("/api/generate", dropped);
  auto cut = stream();
  ASSERT_FALSE(cut.ok());
  EXPECT_TRUE(cut.error_text().starts_with("error sending request for url")) << cut.error_text();
}

TEST_F(StreamTest, OnlyInactivityEndsAStream) {
  OllamaClient quick = client();
  auto settings = std::make_shared<HttpSettings>(*quick.http);
  settings->total_timeout = std::chrono::milliseconds(50);
  settings->stream_inactivity_timeout = std::chrono::milliseconds(400);
  quick.http = settings;
  const auto stream_with = [&](std::vector<std::string>& seen) {
    return generate_stream(quick, "p", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           [&](const GenerateResponse& piece) {
                             seen.push_back(piece.response);
                             return true;
                           });
  };

  // Slower in all than the client's total limit, which a stream does not have.
  server_.set_generated_pieces({"slow", " answer"});
  server_.set_reply_delay("/api/generate", std::chrono::milliseconds(150));
  std::vector<std::string> slow;
  auto answered = stream_with(slow);
  ASSERT_TRUE(answered.ok()) << answered.error_text();
  EXPECT_EQ(*answered, "slow answer");

  server_.set_reply_delay("/api/generate", std::chrono::milliseconds(0));
  fakes::ScriptedReply stalled{200,
                               "",
                               {R"({"response":"a","done":false})"
                                "\n"}};
  stalled.hang = true;
  server_.script_once("/api/generate", stalled);
  std::vector<std::string> seen;
  auto cut = stream_with(seen);
  ASSERT_FALSE(cut.ok());
  EXPECT_TRUE(cut.error_text().ends_with("operation timed out")) << cut.error_text();
  EXPECT_EQ(seen, std::vector<std::string>{"a"}) << "the piece before the stall arrived";
}

}  // namespace
}  // namespace tavrelo::ollama
