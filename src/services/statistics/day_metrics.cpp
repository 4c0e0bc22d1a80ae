#include "services/statistics/day_metrics.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "services/statistics/task_statistics.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::statistics {

namespace {

// The day's two bound forms: RFC 3339 text for most tables, Unix milliseconds for the speech ones.
struct DayBounds {
  std::string start_text;
  std::string end_text;
  std::int64_t start_ms = 0;
  std::int64_t end_ms = 0;
};

enum class Bounds { none, text, millis };

class DayQueries {
 public:
  DayQueries(database::Connection& connection, DayBounds bounds)
      : connection_(connection), bounds_(std::move(bounds)) {}

  // The first column of the first row as an integer; 0 when the query fails.
  std::int64_t count(const char* sql, Bounds bounds = Bounds::text) {
    std::int64_t value = 0;
    each_row(sql, bounds, [&](const database::Statement& row) {
      value = row.column_int64(0);
      return false;
    });
    return value;
  }

  // The first column of every row that reads as text.
  std::vector<std::string> texts(const char* sql, Bounds bounds = Bounds::text) {
    std::vector<std::string> values;
    each_row(sql, bounds, [&](const database::Statement& row) {
      if (row.column_type(0) == SQLITE_TEXT) values.push_back(row.column_text(0));
      return true;
    });
    return values;
  }

  // Runs `sql` with the bounds bound as ?1 and ?2, handing rows to `take` until it answers false;
  // a failure to prepare, bind or step ends it quietly.
  template <typename Take>
  void each_row(const char* sql, Bounds bounds, Take&& take) {
    auto statement = connection_.prepare(sql);
    if (!statement) return;
    if (bounds == Bounds::text) {
      if (!statement->bind_text(1, bounds_.start_text) || !statement->bind_text(2, bounds_.end_text)) return;
    } else if (bounds == Bounds::millis) {
      if (!statement->bind_int64(1, bounds_.start_ms) || !statement->bind_int64(2, bounds_.end_ms)) return;
    }
    for (;;) {
      auto has_row = statement->step();
      if (!has_row || !*has_row || !take(*statement)) return;
    }
  }

 private:
  database::Connection& connection_;
  DayBounds bounds_;
};

struct Totals {
  std::int64_t milliseconds = 0;
  std::int64_t words = 0;
  double average = 0.0;
  std::int64_t sessions = 0;
};

Totals totals(DayQueries& queries, const char* sql) {
  Totals result;
  queries.each_row(sql, Bounds::millis, [&](const database::Statement& row) {
    result = {row.column_int64(0), row.column_int64(1), row.column_double(2), row.column_int64(3)};
    return false;
  });
  return result;
}

double one_decimal(double value) {
  return std::round(value * 10.0) / 10.0;
}

std::int64_t saturating_round(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
    return std::numeric_limits<std::int64_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<std::int64_t>::min()))
    return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::llround(value));
}

std::int64_t milliseconds_since_epoch(Clock::WallTime time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

std::vector<std::string> without_blank(std::vector<std::string> values) {
  std::erase_if(values, [](const std::string& value) { return utf8::trim_white_space(value).empty(); });
  return values;
}

std::optional<DayTaskMetrics> task_metrics(database::Connection& connection, DayQueries& queries) {
  DayTaskMetrics tasks;
  tasks.completed_titles = queries.texts(
      "SELECT title FROM todo_tasks WHERE completed_at >= ?1 AND completed_at < ?2 AND is_deleted = 0 LIMIT "
      "8");
  tasks.completed_today = queries.count(
      "SELECT COUNT(*) FROM todo_tasks WHERE completed_at >= ?1 AND completed_at < ?2 AND is_deleted = 0");
  tasks.high_priority_done = queries.count(
      "SELECT COUNT(*) FROM todo_tasks WHERE completed_at >= ?1 AND completed_at < ?2 AND priority IN (1, 2) "
      "AND "
      "is_deleted = 0");
  tasks.other_done = std::max<std::int64_t>(tasks.completed_today - tasks.high_priority_done, 0);
  tasks.created_today = queries.count(
      "SELECT COUNT(*) FROM todo_tasks WHERE created_at >= ?1 AND created_at < ?2 AND is_deleted = 0");
  if (auto stats = compute_task_stats(connection, std::nullopt, "7D", process_clock().now())) {
    tasks.daily_goal = stats->daily_goal;
    tasks.range_completed = stats->weekly_completed;
    tasks.weekly_goal = stats->weekly_goal;
    tasks.current_streak = stats->current_streak;
    tasks.best_streak = stats->longest_streak;
    tasks.trend = stats->karma_trend;
  } else {
    tasks.range_completed = tasks.completed_today;
  }
  if (tasks.completed_today == 0 && tasks.created_today == 0 && tasks.current_streak == 0)
    return std::nullopt;
  return tasks;
}

std::optional<DaySpeechMetrics> speech_metrics(DayQueries& queries) {
  const Totals dictation =
      totals(queries,
             "SELECT COALESCE(SUM(duration_ms), 0),\n"
             "                COALESCE(SUM(word_count), 0),\n"
             "                COALESCE(AVG(CASE WHEN wpm > 0 AND wpm < 500 THEN wpm ELSE NULL "
             "END), 0.0),\n"
             "                COUNT(*)\n"
             "         FROM speech_history\n"
             "         WHERE timestamp >= ?1 AND timestamp < ?2 AND entry_type != 'tts'");
  DaySpeechMetrics speech;
  speech.dictation_words = dictation.words;
  speech.dictation_sessions = dictation.sessions;
  speech.dictation_seconds = dictation.milliseconds / 1000;
  speech.average_wpm = one_decimal(dictation.average);
  speech.minutes_saved = dictation_minutes_saved(dictation.words, dictation.average);
  speech.dictionary_terms = queries.count(
      "SELECT COUNT(*) FROM speech_dictionary WHERE created_at >= ?1 AND created_at < ?2", Bounds::millis);
  speech.modes = queries.texts(
      "SELECT DISTINCT entry_type FROM speech_history WHERE timestamp >= ?1 AND timestamp < ?2 AND "
      "entry_type != "
      "'tts'",
      Bounds::millis);
  if (speech.dictation_sessions == 0 && speech.dictation_words == 0 && speech.dictionary_terms == 0)
    return std::nullopt;
  return speech;
}

std::optional<DayReadAloudMetrics> read_aloud_metrics(DayQueries& queries) {
  const Totals read = totals(queries,
                             "SELECT COALESCE(SUM(duration_ms), 0),\n"
                             "                COALESCE(SUM(word_count), 0),\n"
                             "                COALESCE(AVG(CASE WHEN wpm > 0 THEN wpm ELSE NULL END), 0.0),\n"
                             "                COUNT(*)\n"
                             "         FROM tts_history\n"
                             "         WHERE timestamp >= ?1 AND timestamp < ?2");
  DayReadAloudMetrics tts;
  tts.tts_words = read.words;
  tts.tts_sessions = read.sessions;
  tts.tts_seconds = read.milliseconds / 1000;
  tts.tts_average_wpm = saturating_round(read.average);
  tts.voices = without_blank(queries.texts(
      "SELECT DISTINCT voice_id FROM tts_history WHERE timestamp >= ?1 AND timestamp < ?2", Bounds::millis));
  if (tts.tts_sessions == 0 && tts.tts_words == 0) return std::nullopt;
  return tts;
}

std::optional<DayGamificationMetrics> gamification_metrics(DayQueries& queries) {
  DayGamificationMetrics game;
  queries.each_row("SELECT current_xp, current_level, current_streak FROM user_gamification WHERE id = 1",
                   Bounds::none, [&](const database::Statement& row) {
                     game.total_xp = row.column_int64(0);
                     game.level = row.column_int64(1);
                     game.streak = row.column_int64(2);
                     return false;
                   });
  game.daily_xp = queries.count(
      "SELECT COALESCE(SUM(quantity), 0) FROM analytics_events WHERE occurred_at >= ?1 AND occurred_at < ?2 "
      "AND "
      "feature = 'cross_feature' AND action = 'active_day'");
  game.achievements = queries.texts(
      "SELECT achievement_id FROM user_achievements WHERE unlocked_at >= ?1 AND unlocked_at < ?2");
  if (game.daily_xp == 0 && game.total_xp == 0 && game.achievements.empty()) return std::nullopt;
  return game;
}

std::optional<DayMfaMetrics> mfa_metrics(DayQueries& queries) {
  DayMfaMetrics mfa;
  mfa.mfa_account_count = queries.count("SELECT COUNT(*) FROM mfa_accounts", Bounds::none);
  mfa.mfa_logins = queries.count(
      "SELECT COUNT(*) FROM analytics_events WHERE occurred_at >= ?1 AND occurred_at < ?2 AND feature = "
      "'mfa' AND "
      "action = 'mfa_triggered'");
  mfa.mfa_services =
      without_blank(queries.texts("SELECT DISTINCT source_id FROM analytics_events WHERE occurred_at >= ?1 "
                                  "AND occurred_at < ?2 AND feature = "
                                  "'mfa' AND action = 'mfa_triggered'"));
  if (mfa.mfa_logins == 0 && mfa.mfa_account_count == 0) return std::nullopt;
  return mfa;
}

std::optional<DaySnippetMetrics> snippet_metrics(DayQueries& queries) {
  DaySnippetMetrics snippets;
  snippets.snippets_created =
      queries.count("SELECT COUNT(*) FROM snippets WHERE created_at >= ?1 AND created_at < ?2");
  snippets.expansions =
      queries.count("SELECT COUNT(*) FROM usage_events WHERE triggered_at >= ?1 AND triggered_at < ?2");
  snippets.characters_saved = queries.count(
      "SELECT COALESCE(SUM(snippet_char_count), 0) FROM usage_events WHERE triggered_at >= ?1 AND "
      "triggered_at < ?2");
  snippets.top_keywords = queries.texts(
      "SELECT snippet_keyword, COUNT(*) as cnt FROM usage_events WHERE triggered_at >= ?1 AND triggered_at < "
      "?2 "
      "GROUP BY snippet_keyword ORDER BY cnt DESC LIMIT 5");
  if (snippets.snippets_created == 0 && snippets.expansions == 0) return std::nullopt;
  return snippets;
}

void clipboard_and_companion_metrics(DayQueries& queries, DayMetrics& metrics) {
  metrics.clipboard_captures =
      queries.count("SELECT COUNT(*) FROM clipboard_history WHERE created_at >= ?1 AND created_at < ?2");
  metrics.clipboard_code = queries.count(
      "SELECT COUNT(*) FROM clipboard_history WHERE created_at >= ?1 AND created_at < ?2 AND content_type = "
      "'Code'");
  metrics.clipboard_links = queries.count(
      "SELECT COUNT(*) FROM clipboard_history WHERE created_at >= ?1 AND created_at < ?2 AND content_type = "
      "'Link'");
  metrics.clipboard_tagged = queries.count(
      "SELECT COUNT(DISTINCT entry_id) FROM clipboard_entry_tags t JOIN clipboard_history h ON t.entry_id = "
      "h.id "
      "WHERE h.created_at >= ?1 AND h.created_at < ?2");
  metrics.clipboard_active = metrics.clipboard_captures != 0 || metrics.clipboard_tagged != 0;
  metrics.companion_session_count =
      queries.count("SELECT COUNT(*) FROM companion_sessions WHERE created_at >= ?1 AND created_at < ?2");
  metrics.companion_messages =
      queries.count("SELECT COUNT(*) FROM companion_chat_history WHERE created_at >= ?1 AND created_at < ?2");
  metrics.companion_active = metrics.companion_session_count != 0 || metrics.companion_messages != 0;
}

std::optional<DayFeatureMetrics> feature_metrics(DayQueries& queries) {
  DayFeatureMetrics features;
  features.analytics_event_count =
      queries.count("SELECT COUNT(*) FROM analytics_events WHERE occurred_at >= ?1 AND occurred_at < ?2");
  features.features = queries.texts(
      "SELECT feature FROM analytics_events WHERE occurred_at >= ?1 AND occurred_at < ?2 GROUP BY feature "
      "ORDER BY COUNT(*) DESC LIMIT 6");
  if (features.analytics_event_count == 0 && features.features.empty()) return std::nullopt;
  return features;
}

}  // namespace

double dictation_minutes_saved(std::int64_t words, double average_wpm) {
  if (words <= 0) return 0.0;
  constexpr double kTypingWpm = 40.0;
  constexpr double kFallbackSpeakingWpm = 130.0;
  const double speed = average_wpm > 30.0 ? average_wpm : kFallbackSpeakingWpm;
  const double count = static_cast<double>(words);
  return one_decimal(std::max(count / kTypingWpm - count / speed, 0.0));
}

DayMetrics collect_day_metrics(database::Connection& connection, const std::string& date,
                               Clock::WallTime start, Clock::WallTime end) {
  DayQueries queries(connection, {format_rfc3339(start), format_rfc3339(end), milliseconds_since_epoch(start),
                                  milliseconds_since_epoch(end)});
  DayMetrics metrics;
  metrics.date = date;
  metrics.tasks = task_metrics(connection, queries);
  metrics.speech = speech_metrics(queries);
  metrics.read_aloud = read_aloud_metrics(queries);
  metrics.gamification = gamification_metrics(queries);
  metrics.mfa = mfa_metrics(queries);
  metrics.snippets = snippet_metrics(queries);
  clipboard_and_companion_metrics(queries, metrics);
  metrics.features = feature_metrics(queries);
  return metrics;
}

}  // namespace tavrelo::statistics
