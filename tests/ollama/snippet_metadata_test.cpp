#include <gtest/gtest.h>

#include "ollama/generate.h"
#include "ollama/model_commands_fixture.h"

namespace tavrelo::commands {
namespace {

using fakes::FakeJson;

class SnippetMetadataTest : public testing::ModelCommandsTest {
 protected:
  Result<Json> generate(const std::string& content) {
    return invoke("generate_snippet_metadata", Json{{"content", content}});
  }

  std::vector<std::string> generated_models() {
    std::vector<std::string> models;
    for (const auto& request : server_.requests_to("/api/generate"))
      models.push_back(request.json().at("model").get<std::string>());
    return models;
  }
};

// The prompt as the model must receive it, line by line.
const char* const kSystemPromptLines[] = {
    "You are a snippet metadata generator. Read the provided text and output a JSON object with strictly "
    "these four "
    "keys: 'name' (a short 1-3 words title), 'keyword', 'description' (a brief 2-6 words summary), and "
    "'group' (a "
    "logical category string).",
    "",
    "### Keyword Rules",
    "- DO NOT use any symbols or prefixes (like `/`, `\\`, `;`, etc.) for keywords.",
    "- Instead, use a short 3-5 letter abbreviation of the snippet's topic (e.g., by dropping vowels).",
    "- ALWAYS double the last letter of that abbreviation so it becomes a unique trigger that does not "
    "conflict with "
    "normal typing.",
    "- Good examples: `mbll` (for mobil), `emll` (for email), `kmptrr` (for komputer).",
    "- NO alphanumeric-only keywords without doubling the last letter.",
    "",
    "Output ONLY raw JSON, no markdown formatting.",
};

TEST_F(SnippetMetadataTest, SendsTheContentUnchangedUnderTheSystemPromptAndReturnsTheReplyTrimmed) {
  server_.set_generated_pieces({"\n ```json\n{\"name\":\"Greeting\",\"keyword\":\"grtt\"}\n```\t\n"});
  const auto reply = generate("  Hello world, more\n");
  ASSERT_TRUE(reply.ok()) << reply.error_text();
  EXPECT_EQ(reply.value(), Json("```json\n{\"name\":\"Greeting\",\"keyword\":\"grtt\"}\n```"))
      << "the fence stays";

  const auto sent = server_.requests_to("/api/generate");
  ASSERT_EQ(sent.size(), 1u);
  const FakeJson body = sent[0].json();
  std::string expected_system;
  for (const char* line : kSystemPromptLines)
    expected_system += std::string(expected_system.empty() ? "" : "\n") + line;
  // The first line is not empty, so the join above puts a line feed between every two lines.
  ASSERT_EQ(expected_system.size(), 762u);
  EXPECT_EQ(body.at("system").get<std::string>(), expected_system);
  EXPECT_EQ(body.at("prompt"), "  Hello world, more\n");
  EXPECT_EQ(body.at("model"), "chat-model");
  EXPECT_EQ(body.at("stream"), false);
  EXPECT_EQ(body.at("keep_alive"), "5m");
  EXPECT_FALSE(body.contains("options"));
}

TEST_F(SnippetMetadataTest, AnEmptyContentAndANonJsonReplyPassUnchanged) {
  server_.set_generated_pieces({"  I cannot help with that.  "});
  EXPECT_EQ(generate("").value(), Json("I cannot help with that."));
  EXPECT_EQ(server_.requests_to("/api/generate").at(0).json().at("prompt"), "");
}

TEST_F(SnippetMetadataTest, AFailedTextModelFallsBackOnceToAnotherInstalledModel) {
  struct Case {
    std::string name;
    std::vector<std::string> installed;
    std::vector<std::string> tried;
  };
  const Case cases[] = {
      {"the chat model after an embedding model",
       {"nomic-embed-text", "llama3.2:3b"},
       {"chat-model", "llama3.2:3b"}},
      {"the shorthand and embedding models are skipped",
       {"mxbai-EMBED-large", "bge-m3", "hf.co/x/Tavrelo-Qwen-1.5B-GGUF", "tavrelo_qwen:q4", "gemma3:4b"},
       {"chat-model", "gemma3:4b"}},
      {"only embedding models: the first of them",
       {"nomic-embed-text", "bge-m3"},
       {"chat-model", "nomic-embed-text"}},
      {"nothing installed: no second attempt", {}, {"chat-model"}},
  };
  for (const Case& c : cases) {
    server_.reset();
    server_.set_missing_model("chat-model");
    server_.set_generated_pieces({" {\"name\":\"x\"} "});
    std::vector<FakeJson> models;
    for (const auto& name : c.installed) models.push_back(FakeJson{{"name", name}});
    server_.set_installed_models(models);
    ollama::invalidate_models_cache();

    ::testing::internal::CaptureStderr();
    const auto reply = generate("text");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(generated_models(), c.tried) << c.name;
    EXPECT_NE(
        log.find("[LLM Orchestrator] Initial metadata generation failed with model 'chat-model': Ollama API "
                 "error (status 404 Not Found): "),
        std::string::npos)
        << c.name << "\n"
        << log;
    EXPECT_NE(log.find(". Attempting fallback to available local models..."), std::string::npos) << c.name;
    if (c.tried.size() == 2) {
      EXPECT_EQ(reply.value(), Json("{\"name\":\"x\"}")) << c.name;
      EXPECT_NE(log.find("[LLM Orchestrator] Falling back to model '" + c.tried[1] + "'"), std::string::npos)
          << c.name << "\n"
          << log;
    } else {
      EXPECT_TRUE(reply.error_text().starts_with("Ollama API error (status 404 Not Found): "))
          << reply.error_text();
      EXPECT_EQ(log.find("Falling back"), std::string::npos) << c.name;
    }
  }
}

TEST_F(SnippetMetadataTest, AFailedFallbackGivesItsOwnErrorWithoutAThirdAttempt) {
  server_.set_installed_models({FakeJson{{"name", "llama3.2:3b"}}, FakeJson{{"name", "gemma3:4b"}}});
  server_.script_once("/api/generate", fakes::ScriptedReply{500, R"({"error":"first"})"});
  server_.script_once("/api/generate", fakes::ScriptedReply{500, R"({"error":"second"})"});
  const auto reply = generate("text");
  EXPECT_EQ(generated_models(), (std::vector<std::string>{"chat-model", "llama3.2:3b"}));
  EXPECT_TRUE(reply.error_text().find("second") != std::string::npos) << reply.error_text();
}

TEST_F(SnippetMetadataTest, AnUnreachableServerGivesTheFirstError) {
  set_preference("ollama_url", "http://127.0.0.1:9");
  const auto reply = generate("text");
  ASSERT_FALSE(reply.ok());
  const auto direct = ollama::generate(ollama::get_ollama_client(), "text", std::string("s"), std::nullopt);
  EXPECT_EQ(reply.error_text(), direct.error_text()) << "the listing failed too, so nothing else was tried";
}

}  // namespace
}  // namespace tavrelo::commands
