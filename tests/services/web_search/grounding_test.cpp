#include "services/web_search/grounding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrelo::web_search {
namespace {

WebSearchResult result(const std::string& title, const std::string& url, const std::string& snippet) {
  return {title, url, snippet, "example.com", std::nullopt};
}

std::string entry(int number, const WebSearchResult& r) {
  return "[" + std::to_string(number) + "] [" + r.title + "](" + r.url + ")\nDomain: " + r.domain +
         "\nSnippet: " + r.snippet;
}

TEST(GroundingContext, HeaderIsFixedAndAlwaysPresent) {
  EXPECT_EQ(kGroundingHeader.size(), 445u);
  const std::vector<WebSearchResult> results{result("One", "https://example.com/1", "first")};
  // 111 estimated tokens for the header alone: a budget of 100 admits no entry.
  const std::string block = build_web_grounding_context(results, 100);
  EXPECT_TRUE(block.ends_with("plain text."));
  EXPECT_EQ(block.size(), 443u);
  EXPECT_EQ(build_web_grounding_context({}, 800), block);
}

TEST(GroundingContext, WholeEntriesWithinTheBudgetAndNoneAfterARefusal) {
  const std::vector<WebSearchResult> results{
      result("One", "https://example.com/1?utm_source=x&id=7", "first"),
      result("Two", "https://example.com/2", std::string(400, 'x')),
      result("Three", "https://example.com/3", "short"),
  };
  const std::string first = entry(1, {"One", "https://example.com/1?id=7", "first", "example.com", {}});
  const std::string header(kGroundingHeader);
  const std::size_t with_first = (header.size() + first.size() + 2) / 4;

  // Exactly enough for entry 1; entry 2 is too long, and entry 3, though short, is not tried.
  const std::string block = build_web_grounding_context(results, with_first);
  EXPECT_EQ(block, header + first);
  EXPECT_EQ(build_web_grounding_context(results, with_first - 1), header.substr(0, header.size() - 2));

  const std::string all = build_web_grounding_context(results, 10'000);
  EXPECT_EQ(all, header + first + "\n\n" + entry(2, results[1]) + "\n\n" + entry(3, results[2]));
}

struct CitationCase {
  std::string answer;
  std::string expected;
};

TEST(SourceCitations, OnlyCitedResultsWithoutExistingReferences) {
  const std::vector<WebSearchResult> results{
      result("One", "https://one.example/?fbclid=abc", ""),
      result("Two", "https://two.example/", ""),
      result("Three", "https://three.example/a?ref=x&id=2", ""),
  };
  const CitationCase cases[] = {
      {"", ""},
      {"No sources here.", "No sources here."},
      {"See [1] and [3].  \n",
       "See [1] and [3].\n\n[1]: https://one.example/ \"One\"\n[3]: https://three.example/a?id=2 \"Three\""},
      {"See [1].\n\n[1]: https://one.example/ \"One\"\nAnd [2].",
       "See [1].\n\n[1]: https://one.example/ \"One\"\nAnd [2].\n\n[2]: https://two.example/ \"Two\""},
      {"Only [4] and [10].", "Only [4] and [10]."},
  };
  for (const auto& [answer, expected] : cases)
    EXPECT_EQ(append_source_citations(answer, results), expected) << answer;
}

TEST(SourceUrl, DropsTrackingPairsOnly) {
  const CitationCase cases[] = {
      {"https://example.com/a?UTM_Source=x&id=1&fbclid=y&ref=z&gclid=q&source=s",
       "https://example.com/a?id=1"},
      {"https://example.com/a?utm_medium=x", "https://example.com/a"},
      {"https://example.com/a?q=two%20words", "https://example.com/a?q=two+words"},
      {"not an address", "not an address"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(clean_source_url(input), expected) << input;
}

}  // namespace
}  // namespace tavrelo::web_search
