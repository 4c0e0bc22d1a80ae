#include "speech/dictionary/learned_candidates.h"

#include <algorithm>
#include <deque>

#include "speech/dictionary/word_similarity.h"
#include "speech/text/characters.h"

namespace tavrelo::speech {

namespace {

constexpr std::size_t kOverlapGateWords = 3;
constexpr double kOverlapLimit = 0.15;
constexpr double kAcousticLimit = 0.4;
constexpr std::size_t kAcousticEditLimit = 2;
constexpr std::size_t kLongestPhraseWords = 3;

bool in_prefix_relation(std::string_view a, std::string_view b) {
  return a.starts_with(b) || b.starts_with(a);
}

bool same_first_character(const std::string& a, const std::string& b) {
  // Bytes of the first character: a UTF-8 lead byte and its continuation bytes.
  auto first = [](const std::string& word) {
    std::size_t length = 1;
    while (length < word.size() && (static_cast<unsigned char>(word[length]) & 0xC0) == 0x80) ++length;
    return std::string_view(word).substr(0, length);
  };
  return !a.empty() && !b.empty() && first(a) == first(b);
}

bool sound_alike(const std::string& a, const std::string& b) {
  const std::string key = soundex_code(a);
  return !key.empty() && key == soundex_code(b);
}

// Longest common subsequence lengths of every pair of prefixes, row-major (|A| + 1) × (|B| + 1).
class AlignmentTable {
 public:
  AlignmentTable(const std::vector<std::string>& a, const std::vector<std::string>& b)
      : columns_(b.size() + 1), cells_((a.size() + 1) * (b.size() + 1), 0) {
    for (std::size_t i = 1; i <= a.size(); ++i)
      for (std::size_t j = 1; j <= b.size(); ++j)
        at(i, j) = equal_ignoring_ascii_case(a[i - 1], b[j - 1]) ? at(i - 1, j - 1) + 1
                                                                 : std::max(at(i - 1, j), at(i, j - 1));
  }
  std::size_t at(std::size_t i, std::size_t j) const { return cells_[i * columns_ + j]; }

 private:
  std::size_t& at(std::size_t i, std::size_t j) { return cells_[i * columns_ + j]; }

  std::size_t columns_;
  std::vector<std::size_t> cells_;
};

double word_confidence(const std::string& a, const std::string& b) {
  const std::size_t distance = word_edit_distance(a, b);
  const bool close = distance < 3 || sound_alike(a, b);
  if (in_prefix_relation(a, b)) return close ? kStrongConfidence : kMediumConfidence;
  if (close) return kStrongConfidence;
  return distance < 5 || a.size() < 5 ? kMediumConfidence : kWeakConfidence;
}

std::string joined(const std::deque<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text.push_back(' ');
    text += word;
  }
  return text;
}

void add_chunk_candidates(const std::deque<std::string>& heard, const std::deque<std::string>& final_words,
                          std::vector<LearnedCandidate>& candidates) {
  if (heard.empty() || final_words.empty()) return;
  if (heard.size() == final_words.size()) {
    for (std::size_t k = 0; k < heard.size(); ++k) {
      const std::string& a = heard[k];
      const std::string& b = final_words[k];
      if (equal_ignoring_ascii_case(a, b) || a.size() < 2 || b.size() < 2) continue;
      candidates.push_back({a, b, word_confidence(a, b)});
    }
    return;
  }
  if (heard.size() > kLongestPhraseWords || final_words.size() > kLongestPhraseWords) return;
  std::string phrase = joined(heard);
  std::string replacement = joined(final_words);
  if (equal_ignoring_ascii_case(phrase, replacement) || phrase.size() < 2 || replacement.size() < 2) return;
  candidates.push_back({std::move(phrase), std::move(replacement), kPhraseConfidence});
}

}  // namespace

bool acoustically_match(const std::string& a, const std::string& b) {
  if (sound_alike(a, b)) return true;
  return word_edit_distance(a, b) <= kAcousticEditLimit &&
         (in_prefix_relation(a, b) || same_first_character(a, b));
}

WordOverlap word_overlap(const std::vector<std::string>& heard, const std::vector<std::string>& final_words) {
  WordOverlap overlap;
  const std::size_t longer = std::max(heard.size(), final_words.size());
  if (longer == 0) return overlap;
  const AlignmentTable table(heard, final_words);
  overlap.common_ratio =
      static_cast<double>(table.at(heard.size(), final_words.size())) / static_cast<double>(longer);
  if (longer < kOverlapGateWords || overlap.common_ratio >= kOverlapLimit) return overlap;
  std::size_t acoustic = 0;
  if (heard.size() == final_words.size()) {
    for (std::size_t i = 0; i < heard.size(); ++i)
      acoustic += acoustically_match(heard[i], final_words[i]) ? 1 : 0;
  } else {
    for (const std::string& a : heard)
      acoustic += std::any_of(final_words.begin(), final_words.end(),
                              [&a](const std::string& b) { return acoustically_match(a, b); })
                      ? 1
                      : 0;
  }
  overlap.acoustic_ratio = static_cast<double>(acoustic) / static_cast<double>(longer);
  overlap.looks_translated = overlap.acoustic_ratio < kAcousticLimit;
  return overlap;
}

std::vector<LearnedCandidate> alignment_candidates(const std::vector<std::string>& heard,
                                                   const std::vector<std::string>& final_words) {
  const AlignmentTable table(heard, final_words);
  std::vector<LearnedCandidate> candidates;
  std::deque<std::string> pending_heard;
  std::deque<std::string> pending_final;
  const auto close_chunk = [&] {
    add_chunk_candidates(pending_heard, pending_final, candidates);
    pending_heard.clear();
    pending_final.clear();
  };
  std::size_t i = heard.size();
  std::size_t j = final_words.size();
  while (i > 0 || j > 0) {
    if (i > 0 && j > 0 && equal_ignoring_ascii_case(heard[i - 1], final_words[j - 1])) {
      close_chunk();
      --i;
      --j;
    } else if (j > 0 && (i == 0 || table.at(i, j - 1) >= table.at(i - 1, j))) {
      pending_final.push_front(final_words[--j]);
    } else {
      pending_heard.push_front(heard[--i]);
    }
  }
  close_chunk();
  return candidates;
}

}  // namespace tavrelo::speech
