#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"

// One day's use of the program's other features, counted in the main database, as the daily
// journal states it. Read-only.
namespace tavrelo::statistics {

struct DayTaskMetrics {
  std::int64_t completed_today = 0;
  std::int64_t high_priority_done = 0;
  std::int64_t other_done = 0;
  std::int64_t created_today = 0;
  std::vector<std::string> completed_titles;
  std::int64_t daily_goal = 10;
  std::int64_t range_completed = 0;  // completed within the last 7 days
  std::int64_t weekly_goal = 50;
  std::int64_t current_streak = 0;
  std::int64_t best_streak = 0;
  std::string trend = "neutral";
};

struct DaySpeechMetrics {
  std::int64_t dictation_words = 0;
  std::int64_t dictation_sessions = 0;
  std::int64_t dictation_seconds = 0;
  double average_wpm = 0.0;    // one decimal
  double minutes_saved = 0.0;  // one decimal
  std::vector<std::string> modes;
  std::int64_t dictionary_terms = 0;
};

struct DayReadAloudMetrics {
  std::int64_t tts_words = 0;
  std::int64_t tts_sessions = 0;
  std::int64_t tts_seconds = 0;
  std::int64_t tts_average_wpm = 0;
  std::vector<std::string> voices;
};

struct DayGamificationMetrics {
  std::int64_t daily_xp = 0;
  std::int64_t total_xp = 0;
  std::int64_t level = 1;
  std::int64_t streak = 0;
  std::vector<std::string> achievements;
};

struct DayMfaMetrics {
  std::int64_t mfa_account_count = 0;
  std::int64_t mfa_logins = 0;
  std::vector<std::string> mfa_services;
};

struct DaySnippetMetrics {
  std::int64_t snippets_created = 0;
  std::int64_t expansions = 0;
  std::int64_t characters_saved = 0;
  std::vector<std::string> top_keywords;
};

struct DayFeatureMetrics {
  std::int64_t analytics_event_count = 0;
  std::vector<std::string> features;
};

// Each group is present only when the day has something for it.
struct DayMetrics {
  std::string date;  // "%Y-%m-%d"
  std::optional<DayTaskMetrics> tasks;
  std::optional<DaySpeechMetrics> speech;
  std::optional<DayReadAloudMetrics> read_aloud;
  std::optional<DayGamificationMetrics> gamification;
  std::optional<DayMfaMetrics> mfa;
  std::optional<DaySnippetMetrics> snippets;
  std::int64_t clipboard_captures = 0;
  std::int64_t clipboard_code = 0;
  std::int64_t clipboard_links = 0;
  std::int64_t clipboard_tagged = 0;
  bool clipboard_active = false;
  std::int64_t companion_session_count = 0;
  std::int64_t companion_messages = 0;
  bool companion_active = false;
  std::optional<DayFeatureMetrics> features;
};

// Counts the day between `start` (inclusive) and `end` (exclusive) on `connection`, whose shared
// lock the caller holds for the whole call. Never fails: a query that fails counts as 0 or empty.
DayMetrics collect_day_metrics(database::Connection& connection, const std::string& date,
                               Clock::WallTime start, Clock::WallTime end);

// The "Tavrelo Subsystem Productivity & Metrics" prompt block; empty when no section has content.
std::string render_day_metrics_block(const DayMetrics& metrics);

// Typing time saved by dictating `words` at `average_wpm` rather than typing at 40 words per
// minute, in minutes to one decimal; paces of 30 or below count as 130.
double dictation_minutes_saved(std::int64_t words, double average_wpm);

}  // namespace tavrelo::statistics
