#include "sensitive_detector/text_spans.h"

#include <optional>

namespace tavrelo::sensitive_detector {

namespace {

struct Decoded {
  char32_t code_point = 0;
  std::size_t length = 1;
};

// One character at `at`; a byte that does not start a valid sequence stands alone (and is
// never white space).
Decoded decode_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0)
    length = 2, value = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0)
    length = 3, value = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0)
    length = 4, value = lead & 0x07;
  else
    return {0xFFFD, 1};
  if (at + length > text.size()) return {0xFFFD, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    value = (value << 6) | (next & 0x3F);
  }
  return {value, length};
}

// The White_Space property.
bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

template <typename IsSpace>
std::vector<Word> split_words(std::string_view text, IsSpace&& is_space) {
  std::vector<Word> words;
  std::optional<std::size_t> word_start;
  std::size_t at = 0;
  while (at < text.size()) {
    const Decoded decoded = decode_at(text, at);
    if (is_space(decoded.code_point)) {
      if (word_start) words.push_back({text.substr(*word_start, at - *word_start), {*word_start, at}});
      word_start.reset();
    } else if (!word_start) {
      word_start = at;
    }
    at += decoded.length;
  }
  if (word_start) words.push_back({text.substr(*word_start), {*word_start, text.size()}});
  return words;
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
  const auto words = split_unicode_space(text);
  if (words.empty()) return text.substr(0, 0);
  return text.substr(words.front().span.start, words.back().span.end - words.front().span.start);
}

std::vector<Word> split_unicode_space(std::string_view text) {
  return split_words(text, is_unicode_space);
}

std::vector<Word> split_ascii_space(std::string_view text) {
  return split_words(text, [](char32_t c) { return c < 0x80 && is_ascii_space(static_cast<char>(c)); });
}

}  // namespace tavrelo::sensitive_detector
