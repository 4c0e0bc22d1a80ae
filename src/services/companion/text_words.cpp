#include "services/companion/text_words.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace tavrelo::companion {

std::vector<std::string> white_space_words(std::string_view text) {
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  std::vector<std::string> words;
  int32_t word_start = -1;
  auto flush = [&](int32_t end) {
    if (word_start < 0) return;
    words.emplace_back();
    unicode.tempSubStringBetween(word_start, end).toUTF8String(words.back());
    word_start = -1;
  };
  for (int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
    if (u_isUWhiteSpace(unicode.char32At(i))) {
      flush(i);
    } else if (word_start < 0) {
      word_start = i;
    }
  }
  flush(unicode.length());
  return words;
}

}  // namespace tavrelo::companion
