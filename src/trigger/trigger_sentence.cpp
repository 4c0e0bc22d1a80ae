#include "trigger/trigger_sentence.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "utils/utf8.h"

namespace tavrelo::trigger {

namespace {

// A full stop right after one of these does not end a sentence.
constexpr std::array<std::string_view, 26> kSentenceAbbreviations = {
    "jl", "jln", "pt", "cv", "dr", "prof", "no", "nomor", "dll", "dsb", "dst", "tsb", "rt",
    "rw", "dkt", "sdh", "blm", "mr", "mrs", "ms", "st", "inc", "corp", "ltd", "eg", "ie",
};

bool is_space(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_trailing_punctuation(char c) {
  return c == '.' || c == '?' || c == '!' || c == ',' || c == ';' || c == ' ' || c == '\t';
}

bool is_alpha(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The word before a full stop at `stop`, lower-cased, without non-letters at either end.
std::string word_before(std::string_view text, std::size_t stop) {
  std::string_view head = text.substr(0, stop);
  std::size_t begin = head.size();
  while (begin > 0 && !is_space(head[begin - 1])) --begin;
  std::string_view word = head.substr(begin);
  while (!word.empty() && !is_alpha(word.front())) word.remove_prefix(1);
  while (!word.empty() && !is_alpha(word.back())) word.remove_suffix(1);
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool ends_sentence(std::string_view text, std::size_t stop) {
  if (stop > 0 && stop + 1 < text.size() && is_digit(text[stop - 1]) && is_digit(text[stop + 1])) return false;
  const std::string word = word_before(text, stop);
  return std::find(kSentenceAbbreviations.begin(), kSentenceAbbreviations.end(), word) ==
         kSentenceAbbreviations.end();
}

// The byte where the sentence ending `text` starts. The marks looked for are ASCII, so a byte
// walk never stops inside a character.
std::size_t sentence_start(std::string_view text) {
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c == '\n' || c == '!' || c == '?') return i + 1;
    if (c == '.' && ends_sentence(text, i)) return i + 1;
  }
  return 0;
}

}  // namespace

std::optional<ShorthandSentence> extract_trigger_sentence(std::string_view buffer, std::string_view before) {
  std::string_view body = before;
  while (!body.empty() && is_trailing_punctuation(body.back())) body.remove_suffix(1);
  if (utf8::trim_white_space(body).empty()) return std::nullopt;

  const std::size_t found = sentence_start(body);
  std::size_t start = found;
  while (start < before.size() && is_space(before[start])) ++start;
  const std::string_view sentence = utf8::trim_white_space(before.substr(start));
  if (sentence.empty()) return std::nullopt;

  ShorthandSentence result;
  result.sentence = std::string(sentence);
  result.erase_count = utf8::count_chars(buffer.substr(std::min(start, buffer.size())));
  const char previous = found > 0 ? buffer[found - 1] : '\0';
  result.leading_space = found != 0 && start == found && (previous == '.' || previous == '!' || previous == '?');
  return result;
}

}  // namespace tavrelo::trigger
