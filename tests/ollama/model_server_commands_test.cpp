#include <gtest/gtest.h>

#include "commands/ai/model_server_desktop.h"
#include "ollama/model_commands_fixture.h"
#include "platform/sim/sim_desktop.h"
#include "snippets/snippet_hooks.h"
#include "support/recorded_events.h"
#include "support/recording_event_sink.h"
#include "support/sim_platform.h"

namespace tavrelo::commands {
namespace {

using fakes::FakeJson;

class ModelServerCommandsTest : public testing::ModelCommandsTest {
 protected:
  void TearDown() override {
    set_model_server_desktop({});
    testing::ModelCommandsTest::TearDown();
  }

  // A fresh sim desktop whose processes the commands use, with `ollama` installed or not.
  platform::sim::SimDesktop& use_sim_desktop(bool ollama_installed) {
    platform_ = testing::make_sim_platform(desktop_folder_, clock_);
    set_model_server_desktop({std::shared_ptr<platform::Processes>(platform_, &platform_->processes())});
    if (ollama_installed) platform_->sim()->install_program("ollama");
    return *platform_->sim();
  }

  void point_at_closed_port() { set_preference("ollama_url", "http://127.0.0.1:9"); }

  testing::TempDir desktop_folder_;
  std::shared_ptr<platform::Platform> platform_;
};

TEST_F(ModelServerCommandsTest, InitOllamaPingsFirstThenStartsTheInstalledServerDetached) {
  struct Case {
    std::string name;
    bool server_answers;
    bool installed;
    std::string expected;
    bool serve_started;
  };
  const Case cases[] = {
      {"answering server", true, true, "Running", false},
      {"server down, program installed", false, true, "Started", true},
      {"server down, no program", false, false, "NotInstalled", false},
  };
  for (const Case& c : cases) {
    auto& desktop = use_sim_desktop(c.installed);
    c.server_answers ? set_preference("ollama_url", server_.base_url()) : point_at_closed_port();
    EXPECT_EQ(invoke("init_ollama").value(), Json(c.expected)) << c.name;
    const auto launches = desktop.process_launches();
    if (c.serve_started) {
      EXPECT_EQ(launches,
                (std::vector<platform::sim::ProcessLaunch>{{"/sim/programs/ollama", {"serve"}, true}}))
          << c.name;
    } else {
      EXPECT_TRUE(launches.empty()) << c.name;
    }
  }
}

// Found, but it will not start.
class UnstartableServer final : public platform::Processes {
 public:
  std::optional<std::filesystem::path> find_program(std::string_view name) override {
    return "/opt/bin/" + std::string(name);
  }
  Result<int> run_and_wait(const std::filesystem::path&, const std::vector<std::string>&) override {
    return 0;
  }
  Status start_detached(const std::filesystem::path&, const std::vector<std::string>&) override {
    return Error("Permission denied");
  }
  std::string_view task_manager_program() const override { return "top"; }
};

TEST_F(ModelServerCommandsTest, InitOllamaNeverFails) {
  point_at_closed_port();
  set_model_server_desktop({std::make_shared<UnstartableServer>()});
  EXPECT_EQ(invoke("init_ollama").value(), Json("NotInstalled")) << "a failed start";
  set_model_server_desktop({});
  EXPECT_EQ(invoke("init_ollama").value(), Json("NotInstalled")) << "no desktop to start it on";
}

TEST_F(ModelServerCommandsTest, StatusIsWhetherTheServerAnswers) {
  EXPECT_EQ(invoke("ollama_status").value(), Json(true));
  server_.script_once("/", fakes::ScriptedReply{500, "broken"});
  EXPECT_EQ(invoke("ollama_status").value(), Json(true)) << "any answer counts";
  point_at_closed_port();
  EXPECT_EQ(invoke("ollama_status").value(), Json(false));
}

TEST_F(ModelServerCommandsTest, ModelListsUseTheCacheAndAFailedRefreshKeepsIt) {
  server_.set_installed_models(
      {FakeJson{{"name", "llama3.2:3b"}, {"size", 2019393189}}, FakeJson{{"name", "nomic-embed-text"}}});
  const Json first =
      Json::parse(R"([{"name":"llama3.2:3b","size":2019393189},{"name":"nomic-embed-text","size":null}])");
  EXPECT_EQ(invoke("ollama_models").value(), first);

  server_.set_installed_models({FakeJson{{"name", "qwen2.5:7b"}, {"size", 7}}});
  const Json second = Json::parse(R"([{"name":"qwen2.5:7b","size":7}])");
  EXPECT_EQ(invoke("ollama_models").value(), first) << "within 30 s the cached list";
  EXPECT_EQ(server_.requests_to("/api/tags").size(), 1u);
  EXPECT_EQ(invoke("ollama_refresh_models").value(), second);
  EXPECT_EQ(invoke("ollama_models").value(), second) << "the refresh stored its list";

  server_.set_installed_models({});
  server_.script_once("/api/tags", fakes::ScriptedReply{500, "down"});
  EXPECT_EQ(invoke("ollama_refresh_models").error_text(),
            "Ollama API error (status 500 Internal Server Error): down");
  EXPECT_EQ(invoke("ollama_models").value(), second) << "a failed refresh leaves the cache";

  clock_->advance(std::chrono::seconds(31));
  EXPECT_EQ(invoke("ollama_models").value(), Json::array()) << "an old list is fetched again";
}

TEST_F(ModelServerCommandsTest, AFailedListingWithoutACachedListIsTheCommandsError) {
  point_at_closed_port();
  const std::string listing_error = ollama::fetch_models(client()).error_text();
  ASSERT_FALSE(listing_error.empty());
  EXPECT_EQ(invoke("ollama_models").error_text(), listing_error);
  EXPECT_EQ(invoke("ollama_refresh_models").error_text(), listing_error);
}

class ModelManagementCommandsTest : public testing::ModelCommandsTest {
 protected:
  void SetUp() override {
    testing::ModelCommandsTest::SetUp();
    services::set_event_sink(std::make_shared<testing::RecordingEventSink>(events_));
  }
  void TearDown() override {
    services::set_event_sink(nullptr);
    testing::ModelCommandsTest::TearDown();
  }

  testing::RecordedEvents events_;
};

TEST_F(ModelManagementCommandsTest, PullSendsEachProgressObjectToEveryWindowAndAnswersNull) {
  server_.set_stream_chunk_bytes(5);
  EXPECT_EQ(invoke("pull_ollama_model", {{"model", "llama3.2:3b"}}).value(), Json(nullptr));
  EXPECT_EQ(events_.count("ollama-pull-progress"), 7u);
  EXPECT_EQ(events_.names().size(), 7u);
  EXPECT_EQ(events_.payloads_of("ollama-pull-progress").front(),
            Json::parse(R"({"status":"pulling manifest"})"));
  EXPECT_EQ(invoke("ollama_models").value()[0]["name"], "llama3.2:3b");

  EXPECT_EQ(invoke("pull_ollama_model").error_text(),
            "invalid args `model` for command `pull_ollama_model`: command pull_ollama_model missing "
            "required key model");
}

TEST_F(ModelManagementCommandsTest, DeleteRemovesTheModelAndEmptiesTheCache) {
  server_.set_installed_models({FakeJson{{"name", "qwen2.5:7b"}}, FakeJson{{"name", "llama3.2:3b"}}});
  ASSERT_EQ(invoke("ollama_models").value().size(), 2u);
  EXPECT_EQ(invoke("delete_ollama_model", {{"model", "qwen2.5:7b"}}).value(), Json(nullptr));
  const auto deletion = server_.requests_to("/api/delete");
  ASSERT_EQ(deletion.size(), 1u);
  EXPECT_EQ(deletion[0].method, "DELETE");
  EXPECT_EQ(deletion[0].json(), FakeJson::parse(R"({"name":"qwen2.5:7b"})"));
  EXPECT_EQ(invoke("ollama_models").value(), Json::parse(R"([{"name":"llama3.2:3b","size":null}])"));

  EXPECT_EQ(invoke("delete_ollama_model", {{"model", "qwen2.5:7b"}}).error_text(),
            R"(Ollama API error (status 404 Not Found): {"error":"model 'qwen2.5:7b' not found"})");
}

TEST_F(ModelManagementCommandsTest, UnloadChoosesTheModelAndSendsAZeroKeepAlive) {
  const std::string own_model = "hf.co/quorvintalmeshadex/tavrelo-qwen-1.5b-gguf";
  const struct {
    std::string name;
    Json args;
    std::optional<std::string> preference;
    std::string unloaded;
  } cases[] = {
      {"named, untrimmed", {{"model", " llama3.2:3b "}}, "pref-model", " llama3.2:3b "},
      {"blank name, preference", {{"model", "  "}}, "pref-model", "pref-model"},
      {"no name, preference", Json::object(), "pref-model", "pref-model"},
      {"no name, blank preference", {{"model", nullptr}}, " ", own_model},
      {"no name, no preference", Json::object(), std::nullopt, own_model},
  };
  set_preference("ollama_api_key", " secret-key ");
  for (const auto& c : cases) {
    server_.reset();
    c.preference ? set_preference("smart_shorthand_model", *c.preference)
                 : remove_preference("smart_shorthand_model");
    EXPECT_EQ(invoke("unload_ollama_model", c.args).value(), Json(nullptr)) << c.name;
    const auto sent = server_.requests_to("/api/generate");
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(sent[0].json(), FakeJson({{"model", c.unloaded}, {"keep_alive", 0}})) << c.name;
    EXPECT_EQ(sent[0].header("authorization"), "Bearer secret-key") << c.name;
  }
}

TEST_F(ModelManagementCommandsTest, UnloadFailuresNameTheUnload) {
  server_.script_once("/api/generate", fakes::ScriptedReply{500, "busy"});
  EXPECT_EQ(invoke("unload_ollama_model", {{"model", "m"}}).error_text(),
            "Ollama unload error (status 500 Internal Server Error): busy");
  set_preference("ollama_url", "http://127.0.0.1:9");
  EXPECT_TRUE(
      invoke("unload_ollama_model", {{"model", "m"}}).error_text().starts_with("error sending request"));
}

}  // namespace
}  // namespace tavrelo::commands
