#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utils/json_record.h"
#include "utils/result.h"

// The `speech_history` table: one row per finished voice action (and per read-aloud run, type
// "tts"). Every operation holds the shared connection for its whole duration and fails with
// "Database not initialized" before storage is open. Logged under
// "tavrelo_lib::database::speech::history"; texts of the rows are never logged.
namespace tavrelo::speech {

inline constexpr std::string_view kHistoryLogTarget = "tavrelo_lib::database::speech::history";

struct SpeechHistoryEntry {
  std::optional<std::int64_t> id;  // none before the row is stored
  std::string entry_type;          // "dictation", "translate", "ask_anything" or "tts"
  std::string transcription_text;
  std::string result_text;
  std::int64_t duration_ms = 0;
  std::int64_t word_count = 0;
  double wpm = 0.0;
  std::string category = "Other";
  std::optional<std::string> target_lang;
  std::int64_t timestamp = 0;  // Unix milliseconds
  bool saved = false;          // bookmarked: kept by the retention purge
  // Post-hoc edit figures; none when a stored value cannot be read as its type.
  std::optional<double> edit_rate;
  std::optional<bool> user_corrected;
  std::optional<std::int64_t> edits_count;
};

struct PaginatedSpeechHistory {
  std::vector<SpeechHistoryEntry> entries;
  std::int64_t total = 0;  // rows matching the filters
  std::uint32_t page = 1;
  std::uint32_t limit = 20;
  bool has_more = false;
};

struct SpeechHistoryQuery {
  std::optional<std::uint32_t> page;   // 1 when absent; 0 reads like 1
  std::optional<std::uint32_t> limit;  // 20 when absent
  bool saved_only = false;
  std::optional<std::string> filter_type;  // an entry type; absent, empty or "all": every type
  std::optional<std::string> search;       // SQL LIKE "%search%" over both texts
};

// Stores the row (absent post-hoc figures as 0) and returns its id, or "Failed to insert speech
// history: " and the database's text (also logged at ERROR under "SPEECH").
Result<std::int64_t> insert_speech_history(const SpeechHistoryEntry& entry);

// Newest first. The count and the page see the same table; a row whose core values cannot be
// read as their types is left out of the page (it still counts).
Result<PaginatedSpeechHistory> get_speech_history(const SpeechHistoryQuery& query);

Status delete_speech_history_entry(std::int64_t id);

// What the user's keystrokes after a dictation say about it: the edit rate in percent, whether
// they corrected it, and how many characters and keys they changed.
struct PostHocMetrics {
  double edit_rate = 0.0;
  bool user_corrected = false;
  std::uint64_t edits_count = 0;
};
Status update_speech_history_post_hoc_metrics(std::int64_t id, const PostHocMetrics& metrics);
// The new bookmark state: off when it was 1, else on.
Result<bool> toggle_speech_history_saved(std::int64_t id);
// Deletes every row, or every row that is not bookmarked; the number deleted.
Result<std::int64_t> clear_speech_history(bool preserve_saved);

}  // namespace tavrelo::speech

namespace tavrelo::json {

template <>
struct RecordTraits<speech::SpeechHistoryEntry> {
  using R = speech::SpeechHistoryEntry;
  static constexpr std::string_view name = "SpeechHistoryEntry";
  static auto fields() {
    return std::make_tuple(
        field("id", &R::id), field("entry_type", &R::entry_type),
        field("transcription_text", &R::transcription_text), field("result_text", &R::result_text),
        field("duration_ms", &R::duration_ms), field("word_count", &R::word_count), field("wpm", &R::wpm),
        field("category", &R::category), field("target_lang", &R::target_lang),
        field("timestamp", &R::timestamp), field("saved", &R::saved), field("edit_rate", &R::edit_rate),
        field("user_corrected", &R::user_corrected), field("edits_count", &R::edits_count));
  }
};

template <>
struct RecordTraits<speech::PaginatedSpeechHistory> {
  using R = speech::PaginatedSpeechHistory;
  static constexpr std::string_view name = "PaginatedSpeechHistory";
  static auto fields() {
    return std::make_tuple(field("entries", &R::entries), field("total", &R::total), field("page", &R::page),
                           field("limit", &R::limit), field("has_more", &R::has_more));
  }
};

}  // namespace tavrelo::json
