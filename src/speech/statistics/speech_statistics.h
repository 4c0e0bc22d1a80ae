#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speech/statistics/day_activity.h"
#include "utils/json_record.h"
#include "utils/result.h"

// What voice input did for the user, from `speech_history` (read-aloud rows, type "tts", never
// count).
namespace tavrelo::speech {

struct SpeechCategoryStat {
  std::string category;
  std::int64_t count = 0;
  std::int64_t word_count = 0;
  double percentage = 0.0;
};

struct SpeechModeStat {
  std::string mode;  // the entry type
  std::int64_t count = 0;
  std::int64_t word_count = 0;
  double percentage = 0.0;  // one decimal
};

struct SpeechStatistics {
  std::int64_t total_duration_ms = 0;
  std::string total_duration_formatted = "0m";
  std::int64_t total_words = 0;
  double time_saved_seconds = 0.0;
  std::string time_saved_formatted = "0m";
  double average_wpm = 0.0;
  // All time, whatever the range.
  std::int64_t active_days = 0;
  std::int64_t current_streak = 0;
  std::int64_t longest_streak = 0;
  std::vector<SpeechHeatmapDay> heatmap_data;
  std::vector<SpeechCategoryStat> category_breakdown;
  std::vector<SpeechModeStat> mode_breakdown;
};

// The pages' range names as the statistics know them: absent "all", "days7" "7d", "days30" "30d",
// "days90" "90d", "year1" "1y"; any other text unchanged.
std::string normalize_stats_range(const std::optional<std::string>& range);

// The first moment of a range, trimmed and lower-cased ("7d" or "days7", "30d", "90d", "1y"):
// now minus that many days of 24 hours; any other text 0 (all time).
std::int64_t speech_range_cutoff(std::string_view range, std::int64_t now_millis);

// Typing is taken as 40 words per minute, speaking as the average above 30 WPM, else 130.
double time_saved_seconds(std::int64_t words, double average_wpm);
// "2.5h" from an hour, else whole minutes ("12m", "0m").
std::string time_saved_text(double seconds);

// Everything under one hold of the shared connection, so the figures come from one state of the
// table: "Database not initialized", "Failed to compute speech aggregates: " and the database's
// text, or the database's text alone when a later statement or row fails.
Result<SpeechStatistics> compute_speech_statistics(std::string_view range);

}  // namespace tavrelo::speech

namespace tavrelo::json {

template <>
struct RecordTraits<speech::SpeechCategoryStat> {
  using R = speech::SpeechCategoryStat;
  static constexpr std::string_view name = "SpeechCategoryStat";
  static auto fields() {
    return std::make_tuple(field("category", &R::category), field("count", &R::count),
                           field("word_count", &R::word_count), field("percentage", &R::percentage));
  }
};

template <>
struct RecordTraits<speech::SpeechModeStat> {
  using R = speech::SpeechModeStat;
  static constexpr std::string_view name = "SpeechModeStat";
  static auto fields() {
    return std::make_tuple(field("mode", &R::mode), field("count", &R::count),
                           field("word_count", &R::word_count), field("percentage", &R::percentage));
  }
};

template <>
struct RecordTraits<speech::SpeechStatistics> {
  using R = speech::SpeechStatistics;
  static constexpr std::string_view name = "SpeechStatistics";
  static auto fields() {
    return std::make_tuple(
        field("total_duration_ms", &R::total_duration_ms),
        field("total_duration_formatted", &R::total_duration_formatted),
        field("total_words", &R::total_words), field("time_saved_seconds", &R::time_saved_seconds),
        field("time_saved_formatted", &R::time_saved_formatted), field("average_wpm", &R::average_wpm),
        field("active_days", &R::active_days), field("current_streak", &R::current_streak),
        field("longest_streak", &R::longest_streak), field("heatmap_data", &R::heatmap_data),
        field("category_breakdown", &R::category_breakdown), field("mode_breakdown", &R::mode_breakdown));
  }
};

}  // namespace tavrelo::json
