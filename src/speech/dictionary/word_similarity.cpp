#include "speech/dictionary/word_similarity.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "speech/text/characters.h"

namespace tavrelo::speech {

namespace {

constexpr std::size_t kSoundexBytes = 4;

char soundex_digit(char32_t letter) {
  switch (letter) {
    case U'B':
    case U'F':
    case U'P':
    case U'V':
      return '1';
    case U'C':
    case U'G':
    case U'J':
    case U'K':
    case U'Q':
    case U'S':
    case U'X':
    case U'Z':
      return '2';
    case U'D':
    case U'T':
      return '3';
    case U'L':
      return '4';
    case U'M':
    case U'N':
      return '5';
    case U'R':
      return '6';
    default:
      return '0';
  }
}

}  // namespace

std::string soundex_code(std::string_view word) {
  std::u32string letters;
  for (char32_t c : characters_of(word)) {
    if (!is_alphabetic_char(c)) continue;
    letters.push_back(c >= U'a' && c <= U'z' ? c - 32 : c);
  }
  if (letters.empty()) return {};
  std::string code = text_of(letters.substr(0, 1));
  char previous = soundex_digit(letters.front());
  for (std::size_t i = 1; i < letters.size() && code.size() < kSoundexBytes; ++i) {
    const char digit = soundex_digit(letters[i]);
    if (digit == '0' || digit == previous) continue;
    code.push_back(digit);
    previous = digit;
  }
  if (code.size() < kSoundexBytes) code.append(kSoundexBytes - code.size(), '0');
  return code;
}

std::size_t word_edit_distance(std::string_view a, std::string_view b) {
  const std::u32string left = characters_of(a);
  const std::u32string right = characters_of(b);
  std::vector<std::size_t> row(right.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= left.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= right.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (left[i - 1] == right[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[right.size()];
}

}  // namespace tavrelo::speech
