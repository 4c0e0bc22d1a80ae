#pragma once

#include <string>
#include <vector>

// Which words of a transcript the user's final text replaced, found by aligning the two texts'
// words; the material of dictionary learning.
namespace tavrelo::speech {

inline constexpr double kLearnThreshold = 0.8;
inline constexpr double kStrongConfidence = 0.92;
inline constexpr double kPhraseConfidence = 0.88;
inline constexpr double kMediumConfidence = 0.86;
inline constexpr double kWeakConfidence = 0.75;

struct LearnedCandidate {
  std::string misheard;
  std::string correct;
  double confidence = 0.0;
  bool operator==(const LearnedCandidate&) const = default;
};

// How much the two word lists share: the longest common subsequence (words equal ignoring ASCII
// case) over the longer list, and, when that is below 15 % for three words or more, the share of
// words that sound or are spelt alike.
struct WordOverlap {
  double common_ratio = 1.0;
  double acoustic_ratio = 1.0;
  // The final text reads as a translation of the transcript: no pairs are worth learning.
  bool looks_translated = false;
};

WordOverlap word_overlap(const std::vector<std::string>& heard, const std::vector<std::string>& final_words);

// The replaced runs between aligned words, from the end of the texts towards their start: a word
// for a word (0.92 when close in spelling or sound, 0.86 when related, 0.75 otherwise), or a
// short phrase for another (0.88). Equal words and one-byte words give nothing.
std::vector<LearnedCandidate> alignment_candidates(const std::vector<std::string>& heard,
                                                   const std::vector<std::string>& final_words);

// Whether two words sound alike (the same phonetic key) or are spelt within two edits and share
// a prefix relation or their first character.
bool acoustically_match(const std::string& a, const std::string& b);

}  // namespace tavrelo::speech
