#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "trigger/trigger_sentence.h"

namespace tavrelo::trigger {
namespace {

struct SentenceCase {
  std::string typed;  // the buffer without the "--" trigger
  std::optional<std::string> sentence;
  std::size_t erase_count = 0;
  bool leading_space = false;
};

TEST(TriggerSentence, TheSentenceBeforeTheTriggerStartsAtTheLastRealBoundary) {
  const SentenceCase cases[] = {
      // A question mark ends the previous sentence; the blank after it is not erased.
      {"halo apa kabar? yg", "yg", 4, false},
      // Punctuation right before the trigger stays in the sentence; no blank was typed after "?".
      {"kabar?Yg.", "Yg.", 5, true},
      // Full stops after known abbreviations do not end a sentence.
      {"di jl. sudirman no. 5 ya", "di jl. sudirman no. 5 ya", 26, false},
      {"Kirim ke Jl. Merdeka", "Kirim ke Jl. Merdeka", 22, false},
      // Nor does one between two digits.
      {"harga 3.5 juta", "harga 3.5 juta", 16, false},
      // Any other full stop does, as do line breaks and exclamation marks.
      {"oke. sy otw", "sy otw", 8, false},
      {"oke.sy otw", "sy otw", 8, true},
      {"baris satu\nbaris dua", "baris dua", 11, false},
      {"wah! mantap", "mantap", 8, false},
      // Characters beyond ASCII are counted as characters, not bytes.
      {"makasih ya 😊", "makasih ya 😊", 14, false},
  };
  for (const SentenceCase& c : cases) {
    const std::string buffer = c.typed + "--";
    const auto found = extract_trigger_sentence(buffer, c.typed);
    ASSERT_TRUE(found.has_value()) << c.typed;
    EXPECT_EQ(found->sentence, *c.sentence) << c.typed;
    EXPECT_EQ(found->erase_count, c.erase_count) << c.typed;
    EXPECT_EQ(found->leading_space, c.leading_space) << c.typed;
  }
}

TEST(TriggerSentence, OnlyPunctuationOrNothingBeforeTheTriggerIsNoSentence) {
  for (const std::string typed : {"", "   ", "?!.", "...,;\t"}) {
    const std::string buffer = typed + "--";
    EXPECT_FALSE(extract_trigger_sentence(buffer, typed).has_value()) << "'" << typed << "'";
  }
}

}  // namespace
}  // namespace tavrelo::trigger
