#include "speech/dictionary/learned_candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/text/characters.h"

namespace tavrelo::speech {
namespace {

struct AlignmentCase {
  std::string raw;
  std::string final_text;
  std::vector<LearnedCandidate> expected;
};

TEST(AlignmentCandidates, ReplacedRunsWithTheirConfidence) {
  const std::vector<AlignmentCase> cases = {
      {"the meating starts", "the meeting starts", {{"meating", "meeting", 0.92}}},
      {"I need a lap top", "I need a laptop", {{"lap top", "laptop", 0.88}}},
      {"put it in the refrigerator now",
       "put it in the dishwasher now",
       {{"refrigerator", "dishwasher", 0.75}}},
      // Prefix relation: close → 0.92, else 0.86.
      {"deploy to kube today", "deploy to kubernetes today", {{"kube", "kubernetes", 0.86}}},
      {"call jon now", "call jonny now", {{"jon", "jonny", 0.92}}},
      // Unrelated but short (under 5 bytes) or within four edits: 0.86.
      {"a cat sat", "a dog sat", {{"cat", "dog", 0.86}}},
      // The same sound is close whatever the spelling distance (three edits, both M616).
      {"ask meyerhofer here", "ask mayrhoffer here", {{"meyerhofer", "mayrhoffer", 0.92}}},
      // Equal ignoring ASCII case, one-byte words and phrases longer than three words give nothing.
      {"Hello there", "hello there", {}},
      {"a x b", "a y b", {}},
      {"one two three four five", "six seven eight nine", {}},
      // Chunks run from the end of the texts to their start.
      {"teh big meating starts",
       "the big meeting starts",
       {{"meating", "meeting", 0.92}, {"teh", "the", 0.92}}},
      // An inserted or deleted run alone has an empty side.
      {"the meeting starts", "the meeting starts now", {}},
  };
  for (const AlignmentCase& c : cases) {
    EXPECT_EQ(alignment_candidates(clean_words(c.raw), clean_words(c.final_text)), c.expected)
        << c.raw << " / " << c.final_text;
  }
}

TEST(WordOverlap, AFullTranslationIsTold) {
  const auto overlap = [](std::string_view a, std::string_view b) {
    return word_overlap(clean_words(a), clean_words(b));
  };
  const WordOverlap translated = overlap("saya mau makan nasi goreng", "I want to eat fried rice");
  EXPECT_TRUE(translated.looks_translated);
  EXPECT_EQ(translated.common_ratio, 0.0);
  // Sounding alike keeps a pair with no common word.
  EXPECT_FALSE(overlap("meating starts soon", "meeting start soonish").looks_translated);
  // Fewer than three words are never taken for a translation.
  EXPECT_FALSE(overlap("selamat pagi", "good morning").looks_translated);
  EXPECT_FALSE(overlap("the meating starts", "the meeting starts").looks_translated);
}

}  // namespace
}  // namespace tavrelo::speech
