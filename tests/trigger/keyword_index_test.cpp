#include "trigger/keyword_index.h"

#include <gtest/gtest.h>

namespace tavrelo::trigger {
namespace {

using snippets::CaseSensitivity;

snippets::SnippetSummary keyword(std::string text, CaseSensitivity sensitivity) {
  snippets::SnippetSummary summary;
  summary.keyword = std::move(text);
  summary.case_sensitivity = sensitivity;
  summary.matching_mode = snippets::MatchingMode::Loose;
  return summary;
}

// The index is only a first look: whatever the full test accepts it must let through, for
// every case rule, trailing space, multi-character lower-case mapping and code point above the
// BMP; and it must turn away keywords whose ends differ.
TEST(KeywordIndex, LetsThroughEveryMatchAndTurnsAwayDifferentEnds) {
  const std::vector<std::string> keywords = {
      "sig",
      "SIG",
      "s",
      "gs",
      "caf\xC3\xA9",
      "CAF\xC3\x89",  // café, CAFÉ
      "\xE2\x84\xAA"
      "m",
      "km",  // Kelvin sign K, which lowers to k
      "\xC4\xB0i",
      "i\xCC\x87i",  // İ (lowers to i + combining dot above), and that spelled out
      "stra\xC3\x9F"
      "e",
      "x\xF0\x9F\x98\x80",  // straße, x😀
      "a b",
      " ",
      "\xFF\xFE",
      ""};
  const std::vector<std::string> buffers = {"sig",
                                            "Hi SIG",
                                            "Hi Sig ",
                                            "s",
                                            "hi s ",
                                            "CAF\xC3\xA9",
                                            "caf\xC3\x89 ",
                                            "KM",
                                            "\xE2\x84\xAA"
                                            "M",
                                            "\xC4\xB0I",
                                            "I\xCC\x87I",
                                            "STRA\xC3\x9F"
                                            "E",
                                            "x\xF0\x9F\x98\x80",
                                            "a b ",
                                            "  ",
                                            "",
                                            "g",
                                            "kw"};
  std::vector<snippets::SnippetSummary> summaries;
  for (const auto& text : keywords)
    for (auto sensitivity : {CaseSensitivity::CaseSensitive, CaseSensitivity::CaseInsensitive})
      summaries.push_back(keyword(text, sensitivity));
  const KeywordIndex index(summaries);
  ASSERT_EQ(index.size(), summaries.size());

  int matches = 0;
  for (const auto& typed : buffers) {
    const PreparedBuffer buffer(typed);
    const TypedEnds ends(buffer);
    for (std::size_t i = 0; i < summaries.size(); ++i) {
      if (!match_keyword(buffer, summaries[i]).matched()) continue;
      ++matches;
      EXPECT_TRUE(index.may_match(i, ends))
          << "keyword '" << summaries[i].keyword << "' in '" << typed << "'";
    }
  }
  EXPECT_GT(matches, 20);  // the table exercises the full test, not only rejections

  const PreparedBuffer typed("see you at the meeting kw");
  const TypedEnds ends(typed);
  std::vector<snippets::SnippetSummary> others = {
      keyword("kw1w", CaseSensitivity::CaseInsensitive), keyword("kW", CaseSensitivity::CaseSensitive),
      keyword("xw", CaseSensitivity::CaseInsensitive), keyword("KW", CaseSensitivity::CaseInsensitive)};
  const KeywordIndex other_index(others);
  EXPECT_FALSE(other_index.may_match(0, ends));
  EXPECT_FALSE(other_index.may_match(1, ends));
  EXPECT_FALSE(other_index.may_match(2, ends));
  EXPECT_TRUE(other_index.may_match(3, ends));
}

TEST(KeywordIndex, CharactersEqualIgnoringCaseShareAFoldKey) {
  struct Case {
    char32_t a;
    char32_t b;
    bool same;
  };
  const Case cases[] = {{U'A', U'a', true},       {U'\u00C9', U'\u00E9', true},          // É é
                        {U'\u212A', U'k', true},  {U'\u212A', U'K', true},               // Kelvin sign
                        {U'\u0130', U'i', false}, {U'\U00010400', U'\U00010428', true},  // Deseret
                        {U'a', U'b', false},      {U'\u00DF', U's', false}};
  for (const auto& c : cases)
    EXPECT_EQ(case_fold_key(c.a) == case_fold_key(c.b), c.same)
        << std::hex << static_cast<std::uint32_t>(c.a) << " " << static_cast<std::uint32_t>(c.b);
}

}  // namespace
}  // namespace tavrelo::trigger
