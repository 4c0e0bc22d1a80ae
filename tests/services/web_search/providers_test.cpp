#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "services/web_search/web_search.h"
#include "services/web_search/web_search_fixture.h"

namespace tavrelo::testing {
namespace {

using web_search::SearchOutcome;
using web_search::WebSearchResult;
using namespace std::chrono_literals;

class WebSearchProviders : public WebSearchFixture {
 protected:
  std::future<SearchOutcome> start(std::string query, std::optional<std::string> provider = std::nullopt,
                                   std::optional<std::uint64_t> count = std::nullopt) {
    return std::async(std::launch::async, [this, query, provider, count] {
      return web_search::execute_web_search(query, provider, count, timings_);
    });
  }
  SearchOutcome search(std::string query, std::optional<std::string> provider = std::nullopt,
                       std::optional<std::uint64_t> count = std::nullopt) {
    auto pending = start(std::move(query), std::move(provider), count);
    return finish(pending);
  }

  web_search::WebSearchTimings timings_{.clock = &observed_};
};

std::string tavily_answer(const nlohmann::json& results) {
  return nlohmann::json{{"answer", "ignored"}, {"results", results}}.dump();
}

TEST_F(WebSearchProviders, DuckDuckGoPagePostedWithTheBrowserHeaders) {
  fake_.set_reply(
      "POST", "/html/",
      {.body = fakes::duckduckgo_page({{"A &amp; B", "https://www.a.example/x", "about <b>a</b>"}}),
       .content_type = "text/html"});
  // No configuration: the default provider; unknown names search the same page.
  for (std::optional<std::string> provider :
       {std::optional<std::string>(), std::optional<std::string>("google")}) {
    auto results = search("  two words  ", provider);
    ASSERT_TRUE(results.ok()) << results.error_text();
    EXPECT_EQ(
        *results,
        (std::vector<WebSearchResult>{{"A & B", "https://www.a.example/x", "about a", "a.example", {}}}));
  }
  const auto requests = fake_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "q=two+words&b=");
  EXPECT_EQ(requests[0].header("User-Agent"),
            "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/120.0.0.0 Safari/537.36");
  EXPECT_EQ(requests[0].header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
}

TEST_F(WebSearchProviders, TavilyBodyCountsAndSkippedElements) {
  set("ai_web_search_provider", "tavily");
  set("ai_web_search_api_key", " key-with-spaces ");
  fake_.set_reply("POST", "/search",
                  {.body = tavily_answer({{{"url", "https://no-title.example/"}},
                                          {{"title", "T2"},
                                           {"url", "https://two.example/"},
                                           {"content", "c2"},
                                           {"published_date", "2026-01-02"}},
                                          {{"title", "T3"}, {"url", "https://three.example/"}},
                                          {{"title", "T4"}, {"url", "https://four.example/"}}})});
  auto results = search("query", "Tavily", 3);
  ASSERT_TRUE(results.ok()) << results.error_text();
  // The titleless first element still counts: three elements looked at, two results.
  ASSERT_EQ(results->size(), 2u);
  EXPECT_EQ((*results)[0],
            (WebSearchResult{"T2", "https://two.example/", "c2", "two.example", "2026-01-02"}));
  EXPECT_EQ((*results)[1].snippet, "");

  ASSERT_TRUE(search("q", std::nullopt, 0).ok());
  ASSERT_TRUE(search("q", std::nullopt, 25).ok());
  const auto requests = fake_.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(requests[0].body), (nlohmann::json{{"api_key", " key-with-spaces "},
                                                                     {"query", "query"},
                                                                     {"max_results", 3},
                                                                     {"search_depth", "basic"},
                                                                     {"include_answer", true}}));
  EXPECT_EQ(nlohmann::json::parse(requests[1].body).at("max_results"), 1);
  EXPECT_EQ(nlohmann::json::parse(requests[2].body).at("max_results"), 10);
}

TEST_F(WebSearchProviders, BraveQueryAndSubscriptionToken) {
  set("ai_web_search_provider", "brave");
  set("ai_web_search_api_key", "brave-key");
  set("ai_web_search_max_results", "4");
  fake_.set_reply("GET", "/res/v1/web/search",
                  {.body = nlohmann::json{{"web",
                                           {{"results",
                                             {{{"title", "B"},
                                               {"url", "https://b.example/"},
                                               {"description", "<strong>d</strong>"},
                                               {"page_age", "2 days"}}}}}}}
                               .dump()});
  auto results = search("a&b c");
  ASSERT_TRUE(results.ok()) << results.error_text();
  EXPECT_EQ(*results,
            (std::vector<WebSearchResult>{{"B", "https://b.example/", "d", "b.example", "2 days"}}));
  const auto request = fake_.requests().at(0);
  EXPECT_EQ(request.param("q"), "a&b c");
  EXPECT_EQ(request.param("count"), "4");
  EXPECT_EQ(request.header("X-Subscription-Token"), "brave-key");
}

TEST_F(WebSearchProviders, SearxngAddressWithoutTrailingSlashes) {
  fakes::FakeWebServices own_instance;
  own_instance.set_reply("GET", "/search",
                         {.body = R"({"results":[{"title":"S","url":"https://s.example/","content":"c",
                                     "publishedDate":"2025-12-01T00:00:00"}]})"});
  set("ai_web_search_provider", "searxng");
  set("ai_web_search_searxng_url", own_instance.base_url() + "///");
  auto results = search("q");
  ASSERT_TRUE(results.ok()) << results.error_text();
  EXPECT_EQ(results->at(0).published_date, "2025-12-01T00:00:00");
  const auto request = own_instance.requests().at(0);
  EXPECT_EQ(request.path, "/search");
  EXPECT_EQ(request.param("q"), "q");
  EXPECT_EQ(request.param("format"), "json");

  // Without an instance of the user's own, the default one (a setting) is asked.
  set("ai_web_search_searxng_url", "  ");
  fake_.set_reply("GET", "/search", {.body = R"({"no_results": true})"});
  results = search("q");
  ASSERT_TRUE(results.ok());
  EXPECT_TRUE(results->empty());
  EXPECT_EQ(fake_.requests().size(), 1u);
}

struct FinalErrorCase {
  std::string provider;
  std::string key;
  std::string setting_key;
  std::string setting;
  std::string error_start;
};

TEST_F(WebSearchProviders, MissingKeysAndInvalidEndpointsFailAtOnceWithoutARequest) {
  const FinalErrorCase cases[] = {
      {"tavily", "  ", "", "", "Tavily API key is missing. Please configure it in AI Settings."},
      {"brave", "", "", "", "Brave Search API key is missing. Please configure it in AI Settings."},
      // Keys never travel in the clear to another machine.
      {"tavily", "k", std::string(web_search::kTavilyEndpointKey), "http://192.0.2.1:9",
       "Invalid Tavily search endpoint URL: "},
      {"brave", "k", std::string(web_search::kBraveEndpointKey), "http://192.0.2.1:9",
       "Invalid Brave search endpoint URL: "},
      {"brave", "k", std::string(web_search::kBraveEndpointKey), "not an address",
       "Invalid Brave search endpoint URL: "},
      {"searxng", "", "ai_web_search_searxng_url", "::nonsense", "Invalid SearXNG endpoint URL: "},
  };
  for (const auto& c : cases) {
    set("ai_web_search_api_key", c.key);
    if (!c.setting_key.empty()) set(c.setting_key, c.setting);
    // A retry would wait for the clock, which nobody moves: the answer comes from the first attempt.
    auto outcome = search("q", c.provider);
    ASSERT_FALSE(outcome.ok()) << c.provider;
    EXPECT_TRUE(outcome.error_text().starts_with(c.error_start)) << outcome.error_text();
  }
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(WebSearchProviders, ASecondAttemptFollowsTwoHundredMillisecondsLater) {
  set("ai_web_search_provider", "tavily");
  set("ai_web_search_api_key", "k");
  std::atomic<int> calls = 0;
  fake_.set_responder("POST", "/search", [&calls](const fakes::RecordedWebRequest&) {
    return fakes::WebReply{.status = calls++ == 0 ? 500 : 503, .body = "{}"};
  });
  auto pending = start("q");
  ASSERT_TRUE(fake_.wait_for_requests(1));
  ASSERT_TRUE(observed_.wait_for_waiter(200ms));
  observed_.advance(199ms);
  EXPECT_FALSE(fake_.wait_for_requests(2, 0));
  EXPECT_TRUE(observed_.wait_for_waiter(1ms));
  observed_.advance(1ms);
  auto outcome = finish(pending);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error_text(), "Tavily returned HTTP error 503 Service Unavailable");
  EXPECT_EQ(fake_.requests().size(), 2u);
}

TEST_F(WebSearchProviders, TheSecondAttemptMayMendTheFirst) {
  std::atomic<int> calls = 0;
  fake_.set_responder("POST", "/html/", [&calls](const fakes::RecordedWebRequest&) {
    if (calls++ == 0) return fakes::WebReply{.status = 302, .body = ""};  // not followed
    return fakes::WebReply{.body = fakes::duckduckgo_page({{"A", "https://a.example/", ""}}),
                           .content_type = "text/html"};
  });
  auto pending = start("q");
  ASSERT_TRUE(observed_.wait_for_waiter(200ms));
  observed_.advance(200ms);
  auto outcome = finish(pending);
  ASSERT_TRUE(outcome.ok()) << outcome.error_text();
  EXPECT_EQ(outcome->size(), 1u);
}

TEST_F(WebSearchProviders, UnparsableAnswerAndEmptyQuery) {
  set("ai_web_search_provider", "searxng");
  fake_.set_reply("GET", "/search", {.body = "<html>not json</html>"});
  auto pending = start("q");
  ASSERT_TRUE(observed_.wait_for_waiter(200ms));
  observed_.advance(200ms);
  auto outcome = finish(pending);
  ASSERT_FALSE(outcome.ok());
  EXPECT_TRUE(outcome.error_text().starts_with("Failed to parse SearXNG JSON: ")) << outcome.error_text();
  EXPECT_EQ(fake_.requests().size(), 2u);

  auto empty = search(" \t\n ");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(fake_.requests().size(), 2u);
}

TEST_F(WebSearchProviders, AHangingProviderEndsWithItsRequestFailedText) {
  set("ai_web_search_provider", "searxng");
  fake_.set_reply("GET", "/search", {.hang = true});
  timings_.request_timeout = 300ms;  // the client's own limit comes before the attempt's
  auto pending = start("q");
  ASSERT_TRUE(observed_.wait_for_waiter(200ms));
  observed_.advance(200ms);
  auto outcome = finish(pending);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error_text(), "SearXNG request failed: error sending request for url (" +
                                      fake_.base_url() + "): operation timed out");
  EXPECT_EQ(fake_.requests().size(), 2u);
}

TEST_F(WebSearchProviders, EachAttemptIsBoundedBySixSeconds) {
  fake_.set_reply("POST", "/html/", {.hang = true});
  timings_.request_timeout = 10min;
  auto pending = start("q");
  ASSERT_TRUE(observed_.wait_for_waiter(6s));
  ASSERT_TRUE(fake_.wait_for_requests(1));
  observed_.advance(5999ms);
  EXPECT_TRUE(observed_.wait_for_waiter(1ms));
  observed_.advance(1ms);
  ASSERT_TRUE(observed_.wait_for_waiter(200ms));
  observed_.advance(200ms);
  ASSERT_TRUE(observed_.wait_for_waiter(6s));
  ASSERT_TRUE(fake_.wait_for_requests(2));
  observed_.advance(6s);
  auto outcome = finish(pending);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error_text(), "Web search timed out after 6 seconds");
  EXPECT_EQ(fake_.requests().size(), 2u);
}

}  // namespace
}  // namespace tavrelo::testing
