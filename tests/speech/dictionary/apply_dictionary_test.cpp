#include "speech/dictionary/apply_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/text/characters.h"

namespace tavrelo::speech {
namespace {

struct ApplyCase {
  std::string name;
  std::string text;
  std::vector<DictionaryPair> pairs;
  std::string expected;
  std::vector<std::string> applied;
};

TEST(ApplyDictionary, ReplacesWholeWordsInPairOrder) {
  const std::vector<ApplyCase> cases = {
      {"only the occurrence between non-word neighbours",
       "my gitub, gitubs and Gitub_x",
       {{"gitub", "GitHub"}},
       "my GitHub, gitubs and Gitub_x",
       {"gitub"}},
      {"a later pair sees what an earlier one wrote",
       "new york",
       {{"new york", "New York"}, {"york", "Yorkshire"}},
       "New Yorkshire",
       {"new york", "york"}},
      {"pattern characters are literal",
       "I write c++ and c+ daily",
       {{"c++", "C plus plus"}},
       "I write C plus plus and c+ daily",
       {"c++"}},
      {"a dot is no wildcard", "a.b and axb", {{"a.b", "AB"}}, "AB and axb", {"a.b"}},
      {"case is ignored, the replacement kept as stored",
       "GITUB and GiTuB.",
       {{"gitub", "GitHub"}},
       "GitHub and GitHub.",
       {"gitub"}},
      {"letters of other scripts are word characters", "éjo jo ñjo", {{"jo", "Jo"}}, "éjo Jo ñjo", {"jo"}},
      {"digits are word characters too", "v2 2v v 2", {{"v", "V"}}, "v2 2v V 2", {"v"}},
      {"a case-insensitive match beyond ASCII",
       "ÉCOLE école",
       {{"école", "School"}},
       "School School",
       {"école"}},
      {"a pair that changes nothing is not listed",
       "hello world",
       {{"gitub", "GitHub"}, {"world", "World"}},
       "hello World",
       {"world"}},
      {"matches do not overlap", "aaaa", {{"aa", "b"}}, "aaaa", {}},
      {"the start and end of the text are boundaries", "jo", {{"jo", "Jo"}}, "Jo", {"jo"}},
      {"an empty word is skipped", "text", {{"", "x"}}, "text", {}},
  };
  for (const ApplyCase& c : cases) {
    const AppliedDictionary applied = apply_dictionary(c.text, c.pairs);
    EXPECT_EQ(applied.text, c.expected) << c.name;
    EXPECT_EQ(applied.applied_words, c.applied) << c.name;
  }
}

TEST(CleanWords, SplitsAtWhiteSpaceAndTrimsNonAlphanumericEnds) {
  EXPECT_EQ(clean_words("  Hello, world!  «ça» -- va\u00a0bien 42% "),
            (std::vector<std::string>{"Hello", "world", "ça", "va", "bien", "42"}));
  EXPECT_TRUE(clean_words(" ... !! ").empty());
}

}  // namespace
}  // namespace tavrelo::speech
