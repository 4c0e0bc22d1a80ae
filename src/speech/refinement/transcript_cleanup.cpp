#include "speech/refinement/transcript_cleanup.h"

#include <algorithm>
#include <array>

#include "speech/dictionary/word_similarity.h"
#include "speech/text/characters.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

constexpr std::size_t kMaxPromptPairs = 200;
constexpr int kAppliedPairScore = 10;
constexpr std::array<std::string_view, 11> kFillerWords = {"um",  "uh", "er",  "erm", "ehm", "eh",
                                                           "hmm", "hm", "mmm", "ah",  "anu"};

bool is_ascii_punctuation(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

std::string_view core_of(std::string_view word) {
  while (!word.empty() && is_ascii_punctuation(word.front())) word.remove_prefix(1);
  while (!word.empty() && is_ascii_punctuation(word.back())) word.remove_suffix(1);
  return word;
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string lower_case(std::string_view text) {
  std::u32string characters = characters_of(text);
  std::ranges::transform(characters, characters.begin(), fold_case);
  return text_of(characters);
}

// The maximal runs of non-white-space characters.
std::vector<std::string> white_space_words(std::string_view text) {
  std::vector<std::string> words;
  const std::string collapsed = utf8::collapse_white_space(text);
  std::string_view rest = collapsed;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    words.emplace_back(rest.substr(0, blank));
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
  }
  return words;
}

bool contains(const std::vector<std::string>& list, std::string_view item) {
  return std::ranges::find(list, item) != list.end();
}

// What a fuzzy comparison needs of a word, worked out once per word rather than once per pair.
struct WordKey {
  std::string core;     // ASCII punctuation cut from both ends
  std::string soundex;  // of the core
  std::string folded;   // the core in folded case, for the edit distance; only when long enough
};

constexpr std::size_t kEditDistanceMinBytes = 4;

WordKey word_key(std::string_view word) {
  WordKey key{.core = std::string(core_of(word))};
  if (key.core.empty()) return key;
  key.soundex = soundex_code(key.core);
  if (key.core.size() >= kEditDistanceMinBytes) key.folded = lower_case(key.core);
  return key;
}

bool keys_match(const WordKey& a, const WordKey& b) {
  if (a.core.empty() || b.core.empty()) return false;
  if (!a.soundex.empty() && a.soundex == b.soundex) return true;
  const std::size_t shorter = std::min(a.core.size(), b.core.size());
  const std::size_t longer = std::max(a.core.size(), b.core.size());
  if (shorter < kEditDistanceMinBytes || longer - shorter >= 2) return false;
  return word_edit_distance(a.folded, b.folded) <= 1;
}

// The keys of the distinct white-space words of `text`.
std::vector<WordKey> distinct_word_keys(std::string_view text) {
  std::vector<std::string> words = white_space_words(text);
  std::ranges::sort(words);
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::vector<WordKey> keys;
  keys.reserve(words.size());
  for (const std::string& word : words) keys.push_back(word_key(word));
  return keys;
}

// How many white-space tokens of `term` some word of `words` nearly matches.
int matched_tokens(std::string_view term, const std::vector<WordKey>& words) {
  int matched = 0;
  for (const std::string& token : white_space_words(term)) {
    const WordKey token_key = word_key(token);
    if (std::ranges::any_of(words, [&](const WordKey& word) { return keys_match(word, token_key); }))
      ++matched;
  }
  return matched;
}

int candidate_score(std::string_view candidate, const std::vector<DictionaryPair>& pairs) {
  const AppliedDictionary applied = apply_dictionary(candidate, pairs);
  int score = kAppliedPairScore * static_cast<int>(applied.applied_words.size());
  const std::vector<WordKey> words = distinct_word_keys(candidate);
  for (const DictionaryPair& pair : pairs) {
    if (!contains(applied.applied_words, pair.word)) score += matched_tokens(pair.word, words);
  }
  return score;
}

}  // namespace

bool fuzzy_word_match(std::string_view a, std::string_view b) {
  return keys_match(word_key(a), word_key(b));
}

std::string select_best_alternatives(std::string_view transcript, const RecognitionAlternatives& alternatives,
                                     const std::vector<DictionaryPair>& pairs) {
  std::vector<std::string_view> chosen;
  for (const auto& segment : alternatives) {
    if (segment.empty()) continue;
    std::size_t best = 0;
    if (!pairs.empty()) {
      int best_score = candidate_score(segment[0], pairs);
      for (std::size_t i = 1; i < segment.size(); ++i) {
        const int score = candidate_score(segment[i], pairs);
        if (score > best_score) best = i, best_score = score;
      }
    }
    chosen.push_back(segment[best]);
  }
  if (chosen.empty()) return std::string(transcript);
  std::string joined;
  for (const std::string_view candidate : chosen) {
    if (!joined.empty()) joined += ' ';
    joined += candidate;
  }
  return joined;
}

std::vector<std::string> relevant_dictionary_words(const std::vector<DictionaryPair>& pairs,
                                                   std::string_view text,
                                                   const RecognitionAlternatives& alternatives,
                                                   const std::vector<std::string>& applied_words) {
  if (pairs.empty()) return {};
  std::string search(text);
  for (const auto& segment : alternatives) {
    for (const std::string& candidate : segment) search += "\n" + candidate;
  }
  const std::vector<WordKey> search_words = distinct_word_keys(search);
  std::vector<std::string> relevant;
  for (const DictionaryPair& pair : pairs) {
    if (matched_tokens(pair.word, search_words) > 0 || contains(applied_words, pair.word) ||
        !apply_dictionary(search, {pair}).applied_words.empty()) {
      relevant.push_back(pair.word);
    }
  }
  return relevant;
}

std::string build_dictionary_prompt(const std::vector<DictionaryPair>& pairs,
                                    const std::vector<std::string>& relevant_words) {
  if (pairs.empty() || relevant_words.empty()) return "";
  std::string lines;
  std::size_t kept = 0;
  for (const DictionaryPair& pair : pairs) {
    if (kept == kMaxPromptPairs) break;
    if (!contains(relevant_words, pair.word)) continue;
    if (kept++ > 0) lines += "\n";
    lines += "- \"" + pair.word + "\" -> \"" + pair.replacement + "\"";
  }
  return "\n\nCustom User Dictionary & Phonetic Mappings:\n" + lines +
         "\n(If any spoken words sound similar, match phonetically, or represent misrecognized variations of "
         "these terms, accurately replace and polish them to match the dictionary terms.)";
}

std::string remove_filler_words(std::string_view text) {
  std::string result;
  std::size_t line_start = 0;
  while (true) {
    const std::size_t line_end = text.find('\n', line_start);
    const std::string_view line = text.substr(line_start, line_end - line_start);
    std::vector<std::string> kept;
    for (std::string& word : white_space_words(line)) {
      const std::string_view core = core_of(word);
      if (core.empty() || std::ranges::find(kFillerWords, ascii_lower(core)) != kFillerWords.end()) continue;
      if (!kept.empty() && equal_ignoring_ascii_case(core, core_of(kept.back()))) continue;
      kept.push_back(std::move(word));
    }
    if (line_start > 0) result += '\n';
    for (std::size_t i = 0; i < kept.size(); ++i) result += (i ? " " : "") + kept[i];
    if (line_end == std::string_view::npos) break;
    line_start = line_end + 1;
  }
  return std::string(utf8::trim_white_space(result));
}

std::string_view refinement_tone_line(std::string_view tone) {
  if (tone == "casual") return "- Tone: casual, friendly, natural, relaxed, clear, and grammatical.";
  if (tone == "formal") return "- Tone: formal, polished, professional, precise, and well-structured.";
  return "- Tone: neutral, clear, professional, and approachable.";
}

}  // namespace tavrelo::speech
