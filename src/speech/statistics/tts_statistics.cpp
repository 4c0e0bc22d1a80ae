#include "speech/statistics/tts_statistics.h"

#include <array>
#include <cmath>
#include <limits>

#include "database/column_reads.h"
#include "database/shared_connection.h"
#include "speech/statistics/grouped_rows.h"
#include "speech/unix_millis.h"
#include "utils/json_writer.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

using database::Connection;

constexpr std::int64_t kRecentRuns = 5;
constexpr std::string_view kBlankLanguage = "id";
constexpr std::string_view kBlankVoice = "voice-turbo-kelvan";

constexpr std::string_view kTtsAggregates =
    "SELECT COUNT(*), COALESCE(SUM(word_count), 0), COALESCE(SUM(duration_ms), 0), "
    "COALESCE(AVG(CASE WHEN wpm > 0 THEN wpm ELSE NULL END), 0) FROM tts_history WHERE timestamp >= ?1";
constexpr std::string_view kTtsDayActivity =
    "SELECT timestamp, word_count, duration_ms FROM tts_history ORDER BY timestamp ASC";
constexpr std::string_view kKinds =
    "SELECT entry_type, COUNT(*), COALESCE(SUM(word_count), 0) FROM tts_history WHERE timestamp >= ?1 "
    "GROUP BY entry_type ORDER BY COUNT(*) DESC";
constexpr std::string_view kLanguages =
    "SELECT language, COUNT(*), COALESCE(SUM(word_count), 0) FROM tts_history WHERE timestamp >= ?1 "
    "GROUP BY language ORDER BY COUNT(*) DESC";
constexpr std::string_view kVoices =
    "SELECT voice_id, COUNT(*), COALESCE(SUM(word_count), 0) FROM tts_history WHERE timestamp >= ?1 "
    "GROUP BY voice_id ORDER BY COUNT(*) DESC";
constexpr std::string_view kRecent =
    "SELECT id, entry_type, text_content, word_count, duration_ms, wpm, voice_id, language, timestamp "
    "FROM tts_history ORDER BY timestamp DESC LIMIT ?1";

constexpr std::array<std::pair<std::string_view, std::int64_t>, 4> kRangeDays{{
    {"7d", 7},
    {"30d", 30},
    {"90d", 90},
    {"1y", 365},
}};

std::int64_t tts_range_cutoff(std::string_view range, std::int64_t now_millis) {
  for (const auto& [name, days] : kRangeDays)
    if (name == range) return now_millis - days * kDayMillis;
  return 0;
}

// Half away from zero; a value past the 64-bit range is held at its end, a non-number is 0.
std::int64_t round_to_whole(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  if (rounded >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (rounded <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

struct TtsAggregates {
  std::int64_t runs = 0;
  std::int64_t words = 0;
  std::int64_t duration_ms = 0;
  double average_wpm = 0.0;
};

Result<TtsAggregates> read_tts_aggregates(Connection& connection, std::int64_t cutoff) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(kTtsAggregates));
  TAVRELO_TRY(statement.bind_int64(1, cutoff));
  TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
  if (!has_row) return TtsAggregates{};
  TtsAggregates aggregates;
  TAVRELO_ASSIGN_OR_RETURN(aggregates.runs, database::read_int64_column(statement, 0));
  TAVRELO_ASSIGN_OR_RETURN(aggregates.words, database::read_int64_column(statement, 1));
  TAVRELO_ASSIGN_OR_RETURN(aggregates.duration_ms, database::read_int64_column(statement, 2));
  TAVRELO_ASSIGN_OR_RETURN(aggregates.average_wpm, database::read_real_column(statement, 3));
  return aggregates;
}

Result<std::vector<TtsBreakdownRow>> read_breakdown(Connection& connection, std::string_view sql,
                                                    std::int64_t cutoff, std::int64_t runs,
                                                    std::string_view blank_label) {
  TAVRELO_ASSIGN_OR_RETURN(const std::vector<GroupRow> rows, read_group_rows(connection, sql, cutoff));
  std::vector<TtsBreakdownRow> breakdown;
  for (const GroupRow& row : rows) {
    const bool blank = !blank_label.empty() && utf8::trim_white_space(row.label).empty();
    breakdown.push_back({blank ? std::string(blank_label) : row.label, row.count, row.words,
                         runs < 1 ? 0.0 : round_to_tenth(share_percent(row.count, runs))});
  }
  return breakdown;
}

std::optional<TtsHistoryEntry> read_recent(const database::Statement& row) {
  auto id = database::read_int64_column(row, 0);
  auto entry_type = database::read_text_column(row, 1);
  auto text = database::read_text_column(row, 2);
  auto words = database::read_int64_column(row, 3);
  auto duration = database::read_int64_column(row, 4);
  auto wpm = database::read_int64_column(row, 5);
  auto voice = database::read_text_column(row, 6);
  auto language = database::read_text_column(row, 7);
  auto timestamp = database::read_int64_column(row, 8);
  if (!id || !entry_type || !text || !words || !duration || !wpm || !voice || !language || !timestamp)
    return std::nullopt;
  return TtsHistoryEntry{*id,  std::move(*entry_type), std::move(*text),     *words,    *duration,
                         *wpm, std::move(*voice),      std::move(*language), *timestamp};
}

Result<std::vector<TtsHistoryEntry>> read_recent_runs(Connection& connection) {
  auto statement = connection.prepare(kRecent);
  if (!statement) return Error("Failed to prepare TTS history query: " + statement.error_text());
  if (Status bound = statement->bind_int64(1, kRecentRuns); !bound)
    return Error("Query map error: " + bound.error_text());
  std::vector<TtsHistoryEntry> entries;
  for (;;) {
    const Result<bool> has_row = statement->step();
    if (!has_row) return Error("Query map error: " + has_row.error_text());
    if (!*has_row) return entries;
    if (auto entry = read_recent(*statement)) entries.push_back(std::move(*entry));
  }
}

Json breakdown_json(const std::vector<TtsBreakdownRow>& rows, std::string_view label_key) {
  Json list = Json::array();
  for (const TtsBreakdownRow& row : rows) {
    Json item = Json::object();
    item[std::string(label_key)] = row.label;
    item["count"] = row.count;
    item["word_count"] = row.word_count;
    item["percentage"] = row.percentage;
    list.push_back(std::move(item));
  }
  return list;
}

std::int64_t count_dictionary_entries(Connection& connection) {
  auto statement = connection.prepare("SELECT COUNT(*) FROM speech_dictionary");
  if (!statement) return 0;
  const Result<bool> has_row = statement->step();
  return has_row && *has_row ? statement->column_int64(0) : 0;
}

}  // namespace

Result<TtsStatistics> compute_tts_statistics(Connection& connection, std::string_view range) {
  const Clock::WallTime now = process_clock().now();
  const std::int64_t cutoff = tts_range_cutoff(range, unix_millis(now));
  TtsStatistics statistics;
  const Result<TtsAggregates> aggregates = read_tts_aggregates(connection, cutoff);
  if (!aggregates) return Error("Failed to compute TTS aggregates: " + aggregates.error_text());
  statistics.total_sessions = aggregates->runs;
  statistics.total_words = aggregates->words;
  statistics.total_duration_ms = aggregates->duration_ms;
  statistics.average_wpm = round_to_whole(aggregates->average_wpm);
  statistics.total_duration_formatted = duration_text(aggregates->duration_ms);
  if (aggregates->runs >= 1)
    statistics.average_words_per_session =
        round_to_whole(static_cast<double>(aggregates->words) / static_cast<double>(aggregates->runs));

  TAVRELO_ASSIGN_OR_RETURN(const DayActivity activity, read_day_activity(connection, kTtsDayActivity));
  fill_day_figures(statistics, activity, local_date_of(now));

  const std::int64_t runs = aggregates->runs;
  TAVRELO_ASSIGN_OR_RETURN(statistics.mode_breakdown, read_breakdown(connection, kKinds, cutoff, runs, ""));
  TAVRELO_ASSIGN_OR_RETURN(statistics.language_breakdown,
                           read_breakdown(connection, kLanguages, cutoff, runs, kBlankLanguage));
  TAVRELO_ASSIGN_OR_RETURN(statistics.voice_breakdown,
                           read_breakdown(connection, kVoices, cutoff, runs, kBlankVoice));
  TAVRELO_ASSIGN_OR_RETURN(statistics.recent_entries, read_recent_runs(connection));
  return statistics;
}

Result<TtsStatistics> compute_tts_statistics(std::string_view range) {
  return database::shared_connection().with_connection(
      [range](Connection& connection) { return compute_tts_statistics(connection, range); });
}

ReadAloudContext gather_read_aloud_context() {
  Result<ReadAloudContext> context =
      database::shared_connection().with_connection([](Connection& connection) -> Result<ReadAloudContext> {
        ReadAloudContext gathered;
        if (Result<TtsStatistics> statistics = compute_tts_statistics(connection, "all")) {
          gathered.listening_time = statistics->total_duration_formatted;
          gathered.sessions = statistics->total_sessions;
        }
        gathered.dictionary_entries = count_dictionary_entries(connection);
        return gathered;
      });
  return context.value_or(ReadAloudContext{});
}

Json to_json(const TtsStatistics& statistics) {
  Json object = Json::object();
  object["total_sessions"] = statistics.total_sessions;
  object["total_words"] = statistics.total_words;
  object["total_duration_ms"] = statistics.total_duration_ms;
  object["total_duration_formatted"] = statistics.total_duration_formatted;
  object["average_wpm"] = statistics.average_wpm;
  object["average_words_per_session"] = statistics.average_words_per_session;
  object["active_days"] = statistics.active_days;
  object["current_streak"] = statistics.current_streak;
  object["longest_streak"] = statistics.longest_streak;
  object["heatmap_data"] = json::write_value(statistics.heatmap_data);
  object["mode_breakdown"] = breakdown_json(statistics.mode_breakdown, "mode");
  object["language_breakdown"] = breakdown_json(statistics.language_breakdown, "language");
  object["voice_breakdown"] = breakdown_json(statistics.voice_breakdown, "voice_id");
  object["recent_entries"] = json::write_value(statistics.recent_entries);
  return object;
}

}  // namespace tavrelo::speech
