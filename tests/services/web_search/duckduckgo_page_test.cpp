#include "services/web_search/duckduckgo_page.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_web_services.h"

namespace tavrelo::web_search {
namespace {

constexpr std::string_view kRedirect =
    "//duckduckgo.com/l/?uddg=https%3A%2F%2Fexample.com%2Fpage%3Fa%3D1%26b%3D2&rut=abc123";

TEST(DuckDuckGoPage, ResultsInDocumentOrderWithDecodedRedirects) {
  const std::string page = fakes::duckduckgo_page({
      {"First <b>bold</b> &amp; more", std::string(kRedirect), "An <b>excerpt</b>&nbsp;here"},
      {"Second", "https://www.second.example/x", ""},
  });
  const auto results = parse_duckduckgo_page(page, 10);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], (WebSearchResult{"First bold & more", "https://example.com/page?a=1&b=2",
                                         "An excerpt here", "example.com", std::nullopt}));
  EXPECT_EQ(results[1].url, "https://www.second.example/x");
  EXPECT_EQ(results[1].domain, "second.example");
  EXPECT_EQ(results[1].snippet, "");
}

TEST(DuckDuckGoPage, CountIsCheckedBeforeEachContainer) {
  const std::string page = fakes::duckduckgo_page(
      {{"A", "https://a.example/", ""}, {"B", "https://b.example/", ""}, {"C", "https://c.example/", ""}});
  EXPECT_EQ(parse_duckduckgo_page(page, 2).size(), 2u);
  EXPECT_EQ(parse_duckduckgo_page(page, 1).at(0).title, "A");
}

TEST(DuckDuckGoPage, SkipsContainersWithoutTitleOrUsableLink) {
  const std::string page = fakes::duckduckgo_page({
      {"Relative", "/local/path", "x"},
      {"Neither", "ftp://files.example/", "x"},
      {"", "https://untitled.example/", "x"},
      {"Kept", "https://kept.example/", "x"},
  });
  const auto results = parse_duckduckgo_page(page, 10);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].title, "Kept");
}

TEST(DuckDuckGoPage, InnerQueriesStayInsideTheirContainer) {
  // The first container has no title of its own; the second's must not be taken for it.
  const std::string page =
      "<html><body>"
      "<div class=\"result\"><a class=\"result__url\" href=\"https://one.example/\">one</a></div>"
      "<div class=\"web-result\"><h2><a href=\"https://two.example/\">Two <i>title</i></a></h2>"
      "<a class=\"result__url\" href=\"https://two.example/\">two</a>"
      "<div class=\"result__snippet\">Snippet <b>two</b></div></div>"
      "</body></html>";
  const auto results = parse_duckduckgo_page(page, 10);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].title, "Two title");
  EXPECT_EQ(results[0].url, "https://two.example/");
  EXPECT_EQ(results[0].snippet, "Snippet two");
}

TEST(DuckDuckGoPage, EscapedMarkupEndsAsTextAndBrokenPagesGiveNothing) {
  // The parser decodes one level of entities, the cleaner the next: what is left is text.
  const std::string page = fakes::duckduckgo_page(
      {{"a &amp;lt;b&amp;gt; c", "https://x.example/", ""}, {"&lt;img src=x&gt;", "https://y.example/", ""}});
  const auto results = parse_duckduckgo_page(page, 10);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].title, "a <b> c");
  EXPECT_TRUE(parse_duckduckgo_page("", 10).empty());
  EXPECT_TRUE(parse_duckduckgo_page("<div class=\"result\"><a class=\"result__a\"", 10).empty());
}

struct TargetCase {
  std::string href;
  std::optional<std::string> target;
};

TEST(DuckDuckGoPage, LinkTargets) {
  const TargetCase cases[] = {
      {std::string(kRedirect), "https://example.com/page?a=1&b=2"},
      {"/l/?kh=-1&uddg=https%3A%2F%2Fexample.org%2F", "https://example.org/"},
      {"//duckduckgo.com/l/?x_uddg=1", std::nullopt},
      {"http://plain.example/", "http://plain.example/"},
      {"javascript:alert(1)", std::nullopt},
  };
  for (const auto& [href, target] : cases) EXPECT_EQ(duckduckgo_target(href), target) << href;
}

}  // namespace
}  // namespace tavrelo::web_search
