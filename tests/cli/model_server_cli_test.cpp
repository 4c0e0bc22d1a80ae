#include <gtest/gtest.h>

#include "cli/sim_program_fixture.h"
#include "fakes/fake_model_server.h"

// The model client's commands as `tavrelo invoke` runs them against a model server.
namespace tavrelo::testing {
namespace {

class ModelServerCli : public SimProgramTest {
 protected:
  nlohmann::json answer(const std::string& command, const nlohmann::json& args = nlohmann::json::object()) {
    return nlohmann::json::parse(invoke(command, args));
  }

  fakes::FakeModelServer server_;
};

TEST_F(ModelServerCli, TheCommandsReachTheConfiguredServer) {
  invoke("set_preference", {{"key", "ollama_url"}, {"value", server_.base_url()}});
  invoke("set_preference", {{"key", "text_model"}, {"value", "chat-model"}});
  server_.set_installed_models({{{"name", "llama3.2:3b"}, {"size", 2019393189}}});
  server_.set_generated_pieces({"```json\n{\"name\":\"Greeting\"}\n```\n"});

  EXPECT_EQ(answer("init_ollama"), "Running");
  EXPECT_EQ(answer("ollama_status"), true);
  EXPECT_EQ(answer("ollama_refresh_models"),
            nlohmann::json::parse(R"([{"name":"llama3.2:3b","size":2019393189}])"));
  EXPECT_EQ(answer("generate_snippet_metadata", {{"content", "Hello"}}),
            "```json\n{\"name\":\"Greeting\"}\n```");
  ASSERT_EQ(server_.requests_to("/api/generate").size(), 1u);
  EXPECT_EQ(server_.requests_to("/api/generate")[0].json().at("prompt"), "Hello");
}

}  // namespace
}  // namespace tavrelo::testing
