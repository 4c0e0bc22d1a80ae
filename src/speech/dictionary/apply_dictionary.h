#pragma once

#include <string>
#include <string_view>
#include <vector>

// Putting the personal dictionary's replacements into a transcript.
namespace tavrelo::speech {

struct DictionaryPair {
  std::string word;  // as heard
  std::string replacement;
  bool operator==(const DictionaryPair&) const = default;
};

struct AppliedDictionary {
  std::string text;
  std::vector<std::string> applied_words;  // one per pair that changed the text, in pair order
};

// Each pair in order replaces every whole-word occurrence of its word, matched literally and
// without regard to case, with its replacement as stored. An occurrence counts only when the
// characters around it are not word characters (letters, numbers, "_"); occurrences are found
// left to right without overlapping. Later pairs see what earlier ones wrote.
AppliedDictionary apply_dictionary(std::string_view text, const std::vector<DictionaryPair>& pairs);

}  // namespace tavrelo::speech
