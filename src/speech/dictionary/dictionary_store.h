#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/dictionary/apply_dictionary.h"
#include "utils/json_record.h"
#include "utils/result.h"

// The personal dictionary's table, `speech_dictionary`. Every operation holds the shared
// connection for its whole duration and fails with "Database not initialized" before storage
// is open; database failures come back as SQLite's text, nothing is logged.
namespace tavrelo::speech {

inline constexpr std::string_view kEmptyDictionaryEntry = "Word and replacement cannot be empty";

struct SpeechDictionaryEntry {
  std::int64_t id = 0;
  std::string word;
  std::string replacement;
  bool is_auto = false;  // learned by the program and not yet approved
  double confidence = 1.0;
  std::optional<std::string> original_heard;
  std::int64_t hit_count = 0;
  std::int64_t created_at = 0;  // Unix milliseconds
};

// Adds an entry, or updates the one whose word matches in any ASCII case. Word and replacement
// are stored trimmed (either blank: kEmptyDictionaryEntry). An automatic entry never changes an
// existing one (its id is returned); a manual one rewrites it as manual with confidence 1.0 and
// the current time, keeping its hits. "Failed to add dictionary entry: " / "Failed to update
// dictionary entry: " and the database's text.
Result<std::int64_t> upsert_dictionary_entry(std::string_view word, std::string_view replacement,
                                             bool is_auto, double confidence,
                                             const std::optional<std::string>& original_heard);

// Whether the trimmed word is present in any ASCII case; a blank word is not, without a query.
Result<bool> dictionary_contains_word(std::string_view word);

// Every pair, longest word first (by characters).
Result<std::vector<DictionaryPair>> load_dictionary_pairs();

// One more hit for the entry whose word is exactly this.
Status record_dictionary_hit(std::string_view word);

// Newest first. `tab` "manual" or "auto" (exactly) keeps those entries; a `query` that is not
// blank keeps entries whose word, replacement or heard form contains it (SQL LIKE, ASCII case
// ignored; "%" and "_" act as wildcards).
Result<std::vector<SpeechDictionaryEntry>> list_dictionary_entries(const std::optional<std::string>& tab,
                                                                   const std::optional<std::string>& query);

// Marks any entry manual with confidence 1.0; an unknown id changes nothing.
Status approve_dictionary_entry(std::int64_t id);
Status delete_dictionary_entry(std::int64_t id);

}  // namespace tavrelo::speech

namespace tavrelo::json {

template <>
struct RecordTraits<speech::SpeechDictionaryEntry> {
  using R = speech::SpeechDictionaryEntry;
  static constexpr std::string_view name = "SpeechDictionaryEntry";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("word", &R::word),
                           field("replacement", &R::replacement), field("is_auto", &R::is_auto),
                           field("confidence", &R::confidence), field("original_heard", &R::original_heard),
                           field("hit_count", &R::hit_count), field("created_at", &R::created_at));
  }
};

}  // namespace tavrelo::json
