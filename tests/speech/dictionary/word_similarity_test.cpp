#include "speech/dictionary/word_similarity.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrelo::speech {
namespace {

TEST(SoundexCode, KeepsLettersAndCountsBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"Robert", "R163"},
      {"Rupert", "R163"},
      {"Ashcraft", "A261"},
      {"Tymczak", "T520"},
      {"Lee", "L000"},
      {"123", ""},
      {"", ""},
      {"o'brien-x", "O165"},
      {"meating", "M352"},
      {"meeting", "M352"},
      // A two-byte first letter leaves room for two digits, and letters without a digit count none.
      {"Émile", "É54"},
      {"r2d2", "R300"},
  };
  for (const auto& [word, code] : cases) EXPECT_EQ(soundex_code(word), code) << word;
}

TEST(WordEditDistance, CountsCharactersCaseSensitively) {
  const std::tuple<std::string, std::string, std::size_t> cases[] = {
      {"kitten", "sitting", 3}, {"Speech", "speech", 1}, {"", "abc", 3},      {"same", "same", 0},
      {"café", "cafe", 1},      {"naïve", "naive", 1},   {"flaw", "lawn", 2},
  };
  for (const auto& [a, b, distance] : cases) {
    EXPECT_EQ(word_edit_distance(a, b), distance) << a << " / " << b;
    EXPECT_EQ(word_edit_distance(b, a), distance) << b << " / " << a;
  }
}

}  // namespace
}  // namespace tavrelo::speech
