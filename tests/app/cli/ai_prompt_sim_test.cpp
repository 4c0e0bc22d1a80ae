#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fakes/fake_model_server.h"
#include "support/sim_program_fixture.h"

// What an "#{ai:…}" prompt sends to the model server when the real program types it.
namespace tavrelo::testing {
namespace {

class AiPromptSim : public SimProgramTest {
 protected:
  void SetUp() override {
    invoke("set_preference", {{"key", "ollama_url"}, {"value", server_.base_url()}});
    invoke("set_preference", {{"key", "text_model"}, {"value", "chat-model"}});
    server_.set_generated_pieces({"answer"});
  }

  fakes::FakeModelServer server_;
};

TEST_F(AiPromptSim, ASecretInThePromptIsMaskedUnlessMaskingIsExactlyFalse) {
  const std::string secret = "abcdefghij0123456789";
  add_snippet("ask;", "#{ai:Summarise api_key=" + secret + "}");
  struct Case {
    std::optional<std::string> masking;  // none: never set
    bool masked;
  };
  const Case cases[] = {
      {std::nullopt, true}, {"False", true}, {"0", true}, {"true", true}, {"false", false},
  };
  for (const Case& c : cases) {
    const std::string label = c.masking.value_or("<missing>");
    if (c.masking) invoke("set_preference", {{"key", "ai_privacy_masking"}, {"value", *c.masking}});
    const std::size_t sent_before = server_.requests_to("/api/generate").size();
    EXPECT_EQ(sim("app notepad.exe\ntype ask;\n"), "answer") << label;
    const auto requests = server_.requests_to("/api/generate");
    ASSERT_EQ(requests.size(), sent_before + 1) << label;
    const std::string prompt = requests.back().json().at("prompt").get<std::string>();
    EXPECT_EQ(prompt, c.masked ? "Summarise ap[REDACTED]" : "Summarise api_key=" + secret) << label;
  }
}

}  // namespace
}  // namespace tavrelo::testing
