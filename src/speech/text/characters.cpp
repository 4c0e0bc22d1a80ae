#include "speech/text/characters.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "platform/unicode.h"
#include "utils/ascii.h"

namespace tavrelo::speech {

bool is_alphabetic_char(char32_t c) {
  return u_isUAlphabetic(static_cast<UChar32>(c));
}

bool is_alphanumeric_char(char32_t c) {
  if (is_alphabetic_char(c)) return true;
  const auto category = u_charType(static_cast<UChar32>(c));
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

bool is_punctuation_char(char32_t c) {
  return c != U' ' && !is_alphanumeric_char(c);
}

char32_t fold_case(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 32 : c;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

std::u32string characters_of(std::string_view text) {
  return platform::utf8_to_utf32(text);
}

std::string text_of(std::u32string_view characters) {
  return platform::utf32_to_utf8(characters);
}

std::u32string_view trim_characters(std::u32string_view text, bool (*strip)(char32_t)) {
  while (!text.empty() && strip(text.front())) text.remove_prefix(1);
  while (!text.empty() && strip(text.back())) text.remove_suffix(1);
  return text;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii::lower(x) == ascii::lower(y);
         });
}

std::vector<std::string> clean_words(std::string_view text) {
  const std::u32string characters = characters_of(text);
  const auto not_alphanumeric = [](char32_t c) { return !is_alphanumeric_char(c); };
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < characters.size()) {
    while (start < characters.size() && u_isUWhiteSpace(static_cast<UChar32>(characters[start]))) ++start;
    std::size_t end = start;
    while (end < characters.size() && !u_isUWhiteSpace(static_cast<UChar32>(characters[end]))) ++end;
    const std::u32string_view piece =
        trim_characters(std::u32string_view(characters).substr(start, end - start), not_alphanumeric);
    if (!piece.empty()) words.push_back(text_of(piece));
    start = end;
  }
  return words;
}

}  // namespace tavrelo::speech
