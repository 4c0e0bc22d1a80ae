#include "core/tokenizer/pretokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrelo::tokenizer {
namespace {

std::vector<std::string> pieces_of(std::string_view text) {
  const Result<Pretokenizer> pretokenizer = Pretokenizer::create();
  EXPECT_TRUE(pretokenizer.ok()) << pretokenizer.error_text();
  std::vector<std::string> pieces;
  if (!pretokenizer) return pieces;
  const Status split = pretokenizer->split(text, [&](std::string_view piece) { pieces.emplace_back(piece); });
  EXPECT_TRUE(split.ok()) << split.error_text();
  return pieces;
}

struct SplitCase {
  const char* label;
  std::string text;
  std::vector<std::string> pieces;
};

TEST(Pretokenizer, SplitsIntoPieces) {
  const SplitCase cases[] = {
      {"words", "hello world", {"hello", " world"}},
      {"contractions",
       "I'm they'll YOU'RE it'S we'Ve",
       {"I", "'m", " they", "'ll", " YOU", "'RE", " it", "'S", " we", "'Ve"}},
      {"no caseless folding", "x'\u017Ft", {"x", "'\u017Ft"}},
      {"apostrophe without contraction", "'tis 'x", {"'t", "is", " '", "x"}},
      {"digits in threes", "1234567 89", {"123", "456", "7", " ", "89"}},
      {"at most one non-letter joins a word", "$price _id", {"$price", " _", "id"}},
      {"punctuation keeps its newlines", "foo!!!\n\nbar", {"foo", "!!!\n\n", "bar"}},
      {"space before punctuation", "a ?!", {"a", " ?!"}},
      {"last space joins the next word", "a   b", {"a", "  ", " b"}},
      {"white space up to the last newline", "a \n\n  b", {"a", " \n\n", " ", " b"}},
      {"trailing white space", "end  \t", {"end", "  \t"}},
      {"carriage returns", "a\r\n\r\nb", {"a", "\r\n\r\n", "b"}},
      {"letters of any script", "日本語 über", {"日本語", " über"}},
      {"combining mark is no letter", "e\u0301x", {"e", "\u0301x"}},
      {"byte-order mark is white space", "a\uFEFF\uFEFFb", {"a", "\uFEFF", "\uFEFFb"}},
      {"next-line is no white space", "a\u0085\u0085b", {"a", "\u0085\u0085", "b"}},
      {"no-break spaces", "a\u00A0\u00A0b", {"a", "\u00A0", "\u00A0b"}},
      {"empty", "", {}},
  };
  for (const SplitCase& example : cases) {
    EXPECT_EQ(pieces_of(example.text), example.pieces) << example.label;
  }
}

TEST(Pretokenizer, LongRunsNeedNoBacktrackingStack) {
  for (const std::string& run : {std::string(1 << 20, ' ') + "x", std::string(1 << 20, 'a'),
                                 std::string(1 << 20, '\n') + " ", std::string(1 << 20, '.')}) {
    std::string joined;
    for (const std::string& piece : pieces_of(run)) joined += piece;
    EXPECT_EQ(joined, run);
  }
}

}  // namespace
}  // namespace tavrelo::tokenizer
