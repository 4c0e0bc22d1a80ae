#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_model_server.h"
#include "support/sim_program_fixture.h"

// Smart shorthand, ghost suggestions and the AI trigger as the real program runs them on the
// simulated desktop.
namespace tavrelo::testing {
namespace {

using nlohmann::json;

class GhostAndShorthandSim : public SimProgramTest {
 protected:
  void SetUp() override {
    invoke("set_preference", {{"key", "ollama_url"}, {"value", server_.base_url()}});
    invoke("set_preference", {{"key", "text_model"}, {"value", "llama3"}});
    invoke("set_preference", {{"key", "smart_shorthand_expansion_enabled"}, {"value", "true"}});
    invoke("set_preference", {{"key", "smart_shorthand_model"}, {"value", "shorthand-model"}});
  }

  std::vector<std::string> generate_models() const {
    std::vector<std::string> models;
    for (const auto& request : server_.requests_to("/api/generate"))
      models.push_back(request.json().at("model").get<std::string>());
    return models;
  }

  fakes::FakeModelServer server_;
};

TEST_F(GhostAndShorthandSim, OneAbbreviationIsExpandedInItsCaseWithoutAskingTheModel) {
  EXPECT_EQ(sim("app notepad.exe\ntype halo apa kabar? Yg--\n"), "halo apa kabar? Yang");
  EXPECT_EQ(sim("app notepad.exe\ntype yG--\n"), "yang");
  EXPECT_TRUE(server_.requests_to("/api/generate").empty());
}

TEST_F(GhostAndShorthandSim, AWholeSentenceWithAbbreviationFullStopsIsRewrittenByTheModel) {
  server_.set_generated_pieces({"Hasil: Di Jl. Sudirman No. 5 ya."});
  EXPECT_EQ(sim("app notepad.exe\ntype Oke. di jl. sudirman no. 5 ya--\n"), "Oke. Di Jl. Sudirman No. 5 ya.");
  const auto asked = server_.requests_to("/api/generate");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].json().at("prompt").get<std::string>().ends_with("Input: di jl. sudirman no. 5 ya\nHasil:"));
  EXPECT_EQ(asked[0].json().at("model"), "shorthand-model");
}

TEST_F(GhostAndShorthandSim, ATerminalIsErasedWithBackspacesAndOtherApplicationsBySelection) {
  server_.set_generated_pieces({"Saya sudah di jalan."});
  const std::string terminal = sim("app konsole\ntype sy sdh otw--\n");
  EXPECT_EQ(terminal, "Saya sudah di jalan.");
  const std::string editor_log = program_.run({"sim", "--log", "--data-dir", data_.string()},
                                              "app notepad.exe\ntype sy sdh otw--\n").out;
  const std::string terminal_log = program_.run({"sim", "--log", "--data-dir", data_.string()},
                                                "app konsole\ntype sy sdh otw--\n").out;
  // Left arrows (virtual key 37) select; Backspaces (8) erase.
  EXPECT_NE(editor_log.find(R"("vk":37,"scan":0,"up":false)"), std::string::npos) << editor_log;
  EXPECT_EQ(terminal_log.find(R"("vk":37,)"), std::string::npos) << terminal_log;
  EXPECT_NE(terminal_log.find(R"("vk":8,"scan":0,"up":false)"), std::string::npos) << terminal_log;
}

TEST_F(GhostAndShorthandSim, UnderMemoryPressureACloudModelIsUsedOrTheSentenceStays) {
  server_.set_generated_pieces({"Saya sudah di jalan."});
  EXPECT_EQ(sim("app notepad.exe\nmemory 85\ntype sy sdh otw--\n"), "sy sdh otw");
  EXPECT_TRUE(server_.requests_to("/api/generate").empty());

  server_.set_installed_models({json{{"name", "llama3"}}, json{{"name", "gpt-oss:20b-cloud"}}});
  EXPECT_EQ(sim("app notepad.exe\nmemory 85\ntype sy sdh otw--\n"), "Saya sudah di jalan.");
  EXPECT_EQ(generate_models(), std::vector<std::string>{"gpt-oss:20b-cloud"});

  // Below the threshold the configured model is asked.
  EXPECT_EQ(sim("app notepad.exe\nmemory 50\ntype sy sdh otw--\n"), "Saya sudah di jalan.");
  EXPECT_EQ(generate_models().back(), "shorthand-model");
}

TEST_F(GhostAndShorthandSim, TheShortcutRewritesTheSelectionInPlace) {
  EXPECT_EQ(sim("app notepad.exe\ntype ok yg\nkey shift+left 2\nshortcut ctrl+shift+s\n"), "ok yang");
  // Nothing selected: nothing changes.
  EXPECT_EQ(sim("app notepad.exe\ntype ok yg\nshortcut ctrl+shift+s\n"), "ok yg");
}

TEST_F(GhostAndShorthandSim, APauseAfterAWordSuggestsASnippetThatAcceptInsertsAfterTheWord) {
  add_snippet("addr;", "Jl. Sudirman No. #{clipboard}");
  const std::string typed = sim("app notepad.exe\nclip 5\ntype add\nwait 400\ninvoke accept_ghost_text\n");
  EXPECT_EQ(typed, "addJl. Sudirman No. 5");
  // "add" was typed faster than the pause: only the last word reached the service.
  int asked_ad = 0;
  int asked_add = 0;
  for (const auto& request : server_.requests_to("/api/embed")) {
    const json input = request.json().at("input");
    if (input == json::array({"ad"})) ++asked_ad;
    if (input == json::array({"add"})) ++asked_add;
  }
  EXPECT_EQ(asked_ad, 0);
  EXPECT_EQ(asked_add, 1);
}

TEST_F(GhostAndShorthandSim, AnAiPromptSnippetErasesItsKeywordTypesNothingAndOpensTheCompanion) {
  invoke("set_preference", {{"key", "companion_enabled"}, {"value", "true"}});
  const json group = json::parse(invoke("add_group_cmd", {{"name", "My AI Prompts"}, {"description", ""}}));
  add_snippet(";ask", "Explain this", {{"group_id", group.at("uuid")}});
  // Closing the companion window fails the script when it was not built.
  EXPECT_EQ(sim("app notepad.exe\ntype hi ;ask\nwait 300\nclose ai-chatbot\n"), "hi ");

  invoke("set_preference", {{"key", "companion_enabled"}, {"value", "false"}});
  EXPECT_EQ(sim("app notepad.exe\ntype hi ;ask\n"), "hi ;ask");  // skipped, not expanded
}

}  // namespace
}  // namespace tavrelo::testing
