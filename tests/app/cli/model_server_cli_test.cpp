#include <gtest/gtest.h>

#include <sstream>

#include "fakes/fake_model_server.h"
#include "support/sim_program_fixture.h"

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

// `tavrelo invoke --trace`: its result, and the JSON lines of the events and program starts.
struct TracedRun {
  nlohmann::json result;
  std::vector<nlohmann::json> trace;
};

class TracedModelServerCli : public ModelServerCli {
 protected:
  TracedRun traced(const std::string& command, const nlohmann::json& args,
                   std::vector<std::string> extra = {}) {
    std::vector<std::string> line{"invoke", command, args.dump(), "--data-dir", data_.string(), "--trace"};
    line.insert(line.end(), extra.begin(), extra.end());
    const auto output = program_.run(line);
    EXPECT_EQ(output.exit_code, 0) << output.err;
    TracedRun run{nlohmann::json::parse(output.out, nullptr, false), {}};
    std::istringstream lines(output.err);
    for (std::string text; std::getline(lines, text);)
      if (auto parsed = nlohmann::json::parse(text, nullptr, false); parsed.is_object())
        run.trace.push_back(parsed);
    return run;
  }
};

TEST_F(TracedModelServerCli, InitOllamaStartsTheInstalledServerDetachedWhenNothingAnswers) {
  invoke("set_preference", {{"key", "ollama_url"}, {"value", "http://127.0.0.1:9"}});
  const auto missing = traced("init_ollama", nlohmann::json::object());
  EXPECT_EQ(missing.result, "NotInstalled");
  EXPECT_TRUE(missing.trace.empty());

  const auto started = traced("init_ollama", nlohmann::json::object(), {"--sim-program", "ollama"});
  EXPECT_EQ(started.result, "Started");
  EXPECT_EQ(started.trace,
            std::vector<nlohmann::json>{nlohmann::json::parse(
                R"({"launch":{"program":"/sim/programs/ollama","args":["serve"],"detached":true}})")});
}

TEST_F(TracedModelServerCli, PullSendsOneProgressEventPerLine) {
  invoke("set_preference", {{"key", "ollama_url"}, {"value", server_.base_url()}});
  server_.set_stream_chunk_bytes(9);
  server_.set_pull_layer_bytes(300);
  const auto pulled = traced("pull_ollama_model", {{"model", "llama3.2:3b"}});
  EXPECT_EQ(pulled.result, nullptr);
  std::vector<nlohmann::json> progress;
  for (const auto& line : pulled.trace) {
    EXPECT_EQ(line.at("event"), "ollama-pull-progress");
    progress.push_back(line.at("payload"));
  }
  ASSERT_EQ(progress.size(), 7u);
  EXPECT_EQ(progress[0], nlohmann::json::parse(R"({"status":"pulling manifest"})"));
  EXPECT_EQ(progress[2].at("completed"), 150);
  EXPECT_EQ(progress[2].at("total"), 300);
  EXPECT_EQ(progress[6], nlohmann::json::parse(R"({"status":"success"})"));
  EXPECT_EQ(answer("ollama_refresh_models"), nlohmann::json::parse(R"([{"name":"llama3.2:3b","size":300}])"));
}

}  // namespace
}  // namespace tavrelo::testing
