#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "speech/statistics/day_activity.h"
#include "utils/json.h"
#include "utils/json_record.h"
#include "utils/result.h"

// What read-aloud did, from its own log `tts_history`.
namespace tavrelo::speech {

struct TtsBreakdownRow {
  std::string label;  // the kind, language or voice
  std::int64_t count = 0;
  std::int64_t word_count = 0;
  double percentage = 0.0;  // one decimal
};

struct TtsHistoryEntry {
  std::optional<std::int64_t> id;
  std::string entry_type;
  std::string text_content;
  std::int64_t word_count = 0;
  std::int64_t duration_ms = 0;
  std::int64_t wpm = 0;
  std::string voice_id;
  std::string language;
  std::int64_t timestamp = 0;
};

struct TtsStatistics {
  std::int64_t total_sessions = 0;
  std::int64_t total_words = 0;
  std::int64_t total_duration_ms = 0;
  std::string total_duration_formatted = "0m";
  std::int64_t average_wpm = 0;
  std::int64_t average_words_per_session = 0;
  std::int64_t active_days = 0;
  std::int64_t current_streak = 0;
  std::int64_t longest_streak = 0;
  std::vector<SpeechHeatmapDay> heatmap_data;
  std::vector<TtsBreakdownRow> mode_breakdown;
  std::vector<TtsBreakdownRow> language_breakdown;
  std::vector<TtsBreakdownRow> voice_breakdown;
  std::vector<TtsHistoryEntry> recent_entries;  // the five newest, whatever the range
};

// The range compared exactly: "7d", "30d", "90d", "1y", anything else all time. The caller holds
// the shared connection's lock. "Failed to compute TTS aggregates: ", "Failed to prepare TTS
// history query: " or "Query map error: " and the database's text, or that text alone.
Result<TtsStatistics> compute_tts_statistics(database::Connection& connection, std::string_view range);

// The same, taking the shared connection ("Database not initialized" before storage is open).
Result<TtsStatistics> compute_tts_statistics(std::string_view range);

// The assistant's all-time read-aloud summary: the listening time text and the number of runs
// ("0s" and 0 when the statistics fail), and the number of dictionary entries (0 on failure).
struct ReadAloudContext {
  std::string listening_time = "0s";
  std::int64_t sessions = 0;
  std::int64_t dictionary_entries = 0;
};
ReadAloudContext gather_read_aloud_context();

}  // namespace tavrelo::speech

namespace tavrelo::json {

template <>
struct RecordTraits<speech::TtsHistoryEntry> {
  using R = speech::TtsHistoryEntry;
  static constexpr std::string_view name = "TtsHistoryEntry";
  static auto fields() {
    return std::make_tuple(
        field("id", &R::id), field("entry_type", &R::entry_type), field("text_content", &R::text_content),
        field("word_count", &R::word_count), field("duration_ms", &R::duration_ms), field("wpm", &R::wpm),
        field("voice_id", &R::voice_id), field("language", &R::language), field("timestamp", &R::timestamp));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::speech {

// The breakdown rows name their label "mode", "language" or "voice_id".
Json to_json(const TtsStatistics& statistics);

}  // namespace tavrelo::speech
