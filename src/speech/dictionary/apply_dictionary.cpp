#include "speech/dictionary/apply_dictionary.h"

#include <algorithm>

#include "speech/text/characters.h"

namespace tavrelo::speech {

namespace {

bool is_word_char(char32_t c) {
  return c == U'_' || is_alphanumeric_char(c);
}

std::u32string folded(std::u32string_view characters) {
  std::u32string out(characters.size(), U'\0');
  std::transform(characters.begin(), characters.end(), out.begin(), fold_case);
  return out;
}

// The text as characters, with their case-folded forms at the same positions, so a match found
// in the folded form is cut from the original.
class Transcript {
 public:
  explicit Transcript(std::string_view text)
      : characters_(characters_of(text)), folded_(folded(characters_)) {}

  // True when at least one occurrence was replaced.
  bool replace_whole_words(std::u32string_view word, std::u32string_view replacement) {
    std::u32string rebuilt;
    std::size_t copied = 0;
    bool replaced = false;
    std::size_t at = folded_.find(word);
    while (at != std::u32string::npos) {
      const std::size_t end = at + word.size();
      const bool stands_alone = (at == 0 || !is_word_char(characters_[at - 1])) &&
                                (end == characters_.size() || !is_word_char(characters_[end]));
      if (stands_alone) {
        rebuilt.append(characters_, copied, at - copied).append(replacement);
        copied = end;
        replaced = true;
      }
      at = folded_.find(word, end);
    }
    if (!replaced) return false;
    rebuilt.append(characters_, copied);
    characters_ = std::move(rebuilt);
    folded_ = folded(characters_);
    return true;
  }

  std::string text() const { return text_of(characters_); }

 private:
  std::u32string characters_;
  std::u32string folded_;
};

}  // namespace

AppliedDictionary apply_dictionary(std::string_view text, const std::vector<DictionaryPair>& pairs) {
  Transcript transcript(text);
  AppliedDictionary applied;
  for (const DictionaryPair& pair : pairs) {
    const std::u32string word = folded(characters_of(pair.word));
    if (word.empty()) continue;
    if (transcript.replace_whole_words(word, characters_of(pair.replacement)))
      applied.applied_words.push_back(pair.word);
  }
  applied.text = applied.applied_words.empty() ? std::string(text) : transcript.text();
  return applied;
}

}  // namespace tavrelo::speech
