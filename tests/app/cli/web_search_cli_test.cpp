#include <gtest/gtest.h>

#include "fakes/fake_web_services.h"
#include "support/sim_program_fixture.h"

// Web and video search as `tavrelo invoke` runs them against fake services on this machine.
namespace tavrelo::testing {
namespace {

class WebSearchCli : public SimProgramTest {
 protected:
  nlohmann::json answer(const std::string& command, const nlohmann::json& args = nlohmann::json::object()) {
    return nlohmann::json::parse(invoke(command, args));
  }
  void set(const std::string& key, const std::string& value) {
    invoke("set_preference", {{"key", key}, {"value", value}});
  }
  ProgramOutput run(const std::string& command, const std::string& args) {
    return program_.run({"invoke", command, args, "--data-dir", data_.string()});
  }

  fakes::FakeWebServices fake_;
};

TEST_F(WebSearchCli, ConfiguredBraveSearchCarriesTheKeyAndTheRelaySignsItsRequests) {
  set("web_search_brave_url", fake_.base_url());
  answer("save_web_search_config_cmd", {{"config",
                                         {{"enabled", true},
                                          {"provider", "brave"},
                                          {"api_key", "brave-key"},
                                          {"searxng_url", nullptr},
                                          {"max_results", 3},
                                          {"auto_search", false}}}});
  EXPECT_EQ(answer("get_web_search_config_cmd").at("api_key"), "********");
  fake_.set_reply("GET", "/res/v1/web/search",
                  {.body = R"({"web":{"results":[{"title":"<b>Hit</b>","url":"https://www.hit.example/a",
                              "description":"d &amp; e"}]}})"});
  EXPECT_EQ(answer("execute_web_search_cmd", {{"query", "news"}}),
            nlohmann::json::parse(R"([{"title":"Hit","url":"https://www.hit.example/a","snippet":"d & e",
                                     "domain":"hit.example"}])"));
  const auto brave = fake_.requests().at(0);
  EXPECT_EQ(brave.header("X-Subscription-Token"), "brave-key");
  EXPECT_EQ(brave.param("count"), "3");

  const std::string key(64, 'k');
  set("youtube_search_relay_url", fake_.base_url());
  set("youtube_search_relay_key", key);
  fake_.set_responder("GET", "/search", fakes::signed_video_relay(key, R"([{"videoId":"v","title":"t"}])"));
  EXPECT_EQ(answer("search_youtube_music_cmd", {{"query", "rain"}}),
            nlohmann::json::parse(R"([{"videoId":"v","title":"t","channelTitle":"","thumbnailUrl":""}])"));
  EXPECT_EQ(fake_.requests().at(1).param("maxResults"), "8");
}

TEST_F(WebSearchCli, ErrorsAndUndecodableArgumentsFailTheRun) {
  const auto missing_key = run("execute_web_search_cmd", R"({"query":"q","provider":"tavily"})");
  EXPECT_NE(missing_key.exit_code, 0);
  EXPECT_NE(missing_key.err.find("Tavily API key is missing. Please configure it in AI Settings."),
            std::string::npos)
      << missing_key.err;
  EXPECT_NE(run("execute_web_search_cmd", R"({"query":["q"]})").exit_code, 0);
  const auto no_relay_key = run("search_youtube_music_cmd", R"({"query":"q"})");
  EXPECT_NE(no_relay_key.exit_code, 0);
  EXPECT_NE(no_relay_key.err.find("YouTube search relay key is not configured"), std::string::npos)
      << no_relay_key.err;
  EXPECT_TRUE(fake_.requests().empty());
}

}  // namespace
}  // namespace tavrelo::testing
