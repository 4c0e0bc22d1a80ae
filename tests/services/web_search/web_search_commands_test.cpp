#include <gtest/gtest.h>

#include "support/shared_sql.h"
#include "services/web_search/web_search_fixture.h"

namespace tavrelo::testing {
namespace {

using WebSearchCommands = WebSearchFixture;

TEST_F(WebSearchCommands, DefaultsWithoutRows) {
  EXPECT_EQ(ok("get_web_search_config_cmd"),
            Json::parse(R"({"enabled":false,"provider":"duckduckgo","api_key":null,"searxng_url":null,
                            "max_results":5,"auto_search":false})"));
}

struct StoredCase {
  std::string key;
  std::string stored;
  std::string field;
  Json read;
};

TEST_F(WebSearchCommands, BoundsAndDefaultsApplyOnReading) {
  const StoredCase cases[] = {
      {"ai_web_search_max_results", "0", "max_results", 1},
      {"ai_web_search_max_results", "25", "max_results", 10},
      {"ai_web_search_max_results", "abc", "max_results", 5},
      {"ai_web_search_max_results", " 7", "max_results", 5},
      {"ai_web_search_max_results", "7", "max_results", 7},
      {"ai_web_search_provider", "   ", "provider", "duckduckgo"},
      {"ai_web_search_provider", "Brave", "provider", "Brave"},
      {"ai_web_search_searxng_url", "", "searxng_url", nullptr},
      {"ai_web_search_searxng_url", " http://10.0.0.5:8888 ", "searxng_url", " http://10.0.0.5:8888 "},
      {"ai_web_search_enabled", "TRUE", "enabled", false},
      {"ai_web_search_auto", "true", "auto_search", true},
  };
  for (const auto& c : cases) {
    set(c.key, c.stored);
    EXPECT_EQ(ok("get_web_search_config_cmd").at(c.field), c.read) << c.key << "=" << c.stored;
  }
}

TEST_F(WebSearchCommands, SavedRowsReadBackAndTheKeyStaysHidden) {
  Json config = Json::parse(R"({"enabled":true,"provider":"Tavily","api_key":"secret-key","searxng_url":null,
                                "max_results":50,"auto_search":true,"extra":1})");
  EXPECT_EQ(ok("save_web_search_config_cmd", {{"config", config}}), Json(nullptr));
  EXPECT_EQ(first_column_texts("SELECT value FROM preferences WHERE key IN ('ai_web_search_max_results', "
                               "'ai_web_search_searxng_url', 'ai_web_search_provider') ORDER BY key"),
            (std::vector<std::string>{"50", "Tavily", ""}));
  Json read = ok("get_web_search_config_cmd");
  EXPECT_EQ(read, Json::parse(R"({"enabled":true,"provider":"Tavily","api_key":"********","searxng_url":null,
                                  "max_results":10,"auto_search":true})"));

  // The page saves what it read: the mask keeps the stored key.
  read["enabled"] = false;
  ok("save_web_search_config_cmd", {{"config", read}});
  EXPECT_EQ(database::preference_or_none("ai_web_search_api_key"), "secret-key");
  read["api_key"] = nullptr;
  ok("save_web_search_config_cmd", {{"config", read}});
  EXPECT_EQ(database::preference_or_none("ai_web_search_api_key"), "");
  EXPECT_EQ(ok("get_web_search_config_cmd").at("api_key"), nullptr);
}

TEST_F(WebSearchCommands, AFailingWriteEndsTheSaveAndKeepsEarlierRows) {
  execute_shared_sql(
      "CREATE TRIGGER refuse_searxng BEFORE INSERT ON preferences WHEN NEW.key = 'ai_web_search_searxng_url' "
      "BEGIN SELECT RAISE(ABORT, 'no room for this row'); END");
  const auto saved = call("save_web_search_config_cmd",
                          {{"config", Json::parse(R"({"enabled":true,"provider":"brave","api_key":"k",
                                                      "searxng_url":"https://s.example","max_results":3,
                                                      "auto_search":true})")}});
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error_text().find("no room for this row"), std::string::npos) << saved.error_text();
  EXPECT_EQ(database::preference_or_none("ai_web_search_enabled"), "true");
  EXPECT_EQ(database::preference_or_none("ai_web_search_provider"), "brave");
  EXPECT_EQ(database::preference_or_none("ai_web_search_api_key"), "k");
  EXPECT_EQ(database::preference_or_none("ai_web_search_max_results"), std::nullopt);
  EXPECT_EQ(database::preference_or_none("ai_web_search_auto"), std::nullopt);
}

TEST_F(WebSearchCommands, UndecodableArgumentsFailBeforeAnythingRuns) {
  EXPECT_FALSE(call("save_web_search_config_cmd", {{"config", Json::parse(R"({"enabled":true})")}}).ok());
  EXPECT_FALSE(call("save_web_search_config_cmd", {{"config", Json::parse(R"({"enabled":true,"provider":"x",
      "max_results":-1,"auto_search":false})")}})
                   .ok());
  EXPECT_EQ(database::preference_or_none("ai_web_search_enabled"), std::nullopt);
  EXPECT_FALSE(call("execute_web_search_cmd", {{"query", 5}}).ok());
  EXPECT_FALSE(call("execute_web_search_cmd", {{"query", "q"}, {"maxResults", "many"}}).ok());
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(WebSearchCommands, SearchUsesTheConfiguredProviderAndCount) {
  set("ai_web_search_provider", "searxng");
  set("ai_web_search_max_results", "2");
  fake_.set_reply("GET", "/search", {.body = R"({"results":[{"title":"1","url":"https://1.example/"},
      {"title":"2","url":"https://2.example/","publishedDate":"d"},{"title":"3","url":"https://3.example/"}]})"});
  EXPECT_EQ(ok("execute_web_search_cmd", {{"query", "q"}}),
            Json::parse(R"([{"title":"1","url":"https://1.example/","snippet":"","domain":"1.example"},
                            {"title":"2","url":"https://2.example/","snippet":"","domain":"2.example",
                             "published_date":"d"}])"));
  fake_.set_reply("POST", "/html/", {.status = 404, .body = "gone"});
  // Errors come back unchanged (here after the retry, on the manual clock the fixture installs).
  auto pending = std::async(std::launch::async, [this] {
    return call("execute_web_search_cmd", {{"query", "q"}, {"provider", "duckduckgo"}, {"maxResults", 1}});
  });
  ASSERT_TRUE(fake_.wait_for_requests(2));
  for (int i = 0; i < 100 && pending.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready;
       ++i)
    clock_->advance(std::chrono::milliseconds(200));
  const auto outcome = pending.get();
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error_text(), "DuckDuckGo returned status HTTP 404 Not Found");
}

}  // namespace
}  // namespace tavrelo::testing
