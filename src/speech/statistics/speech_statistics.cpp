#include "speech/statistics/speech_statistics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "database/column_reads.h"
#include "database/shared_connection.h"
#include "speech/statistics/grouped_rows.h"
#include "speech/unix_millis.h"
#include "utils/ascii.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

using database::Connection;

constexpr double kTypingWpm = 40.0;
constexpr double kSlowestCountedWpm = 30.0;
constexpr double kFallbackSpeakingWpm = 130.0;

// Over all time every row is read, so the table is scanned rather than looked up through the
// time index row by row; a cut-off range keeps the index.
std::string all_or_indexed(std::int64_t cutoff) {
  return cutoff == 0 ? "FROM speech_history NOT INDEXED " : "FROM speech_history ";
}

std::string aggregates_sql(std::int64_t cutoff) {
  return "SELECT COALESCE(SUM(duration_ms), 0), COALESCE(SUM(word_count), 0), "
         "COALESCE(AVG(CASE WHEN wpm > 0 AND wpm < 500 THEN wpm ELSE NULL END), 0.0) " +
         all_or_indexed(cutoff) + "WHERE timestamp >= ?1 AND entry_type != 'tts'";
}

// The day tally does not depend on the rows' order.
constexpr std::string_view kSpeechDayActivity =
    "SELECT timestamp, word_count, duration_ms FROM speech_history WHERE entry_type != 'tts'";

// Categories and kinds of entry from one pass: every (category, kind) group of the range.
std::string groups_sql(std::int64_t cutoff) {
  return "SELECT category, entry_type, COUNT(*), COALESCE(SUM(word_count), 0) " + all_or_indexed(cutoff) +
         "WHERE timestamp >= ?1 AND entry_type != 'tts' GROUP BY category, entry_type";
}

struct RangeDays {
  std::string_view short_name;
  std::string_view page_name;
  std::int64_t days;
};

constexpr std::array<RangeDays, 4> kRanges{{
    {"7d", "days7", 7},
    {"30d", "days30", 30},
    {"90d", "days90", 90},
    {"1y", "year1", 365},
}};

struct SpeechAggregates {
  std::int64_t duration_ms = 0;
  std::int64_t words = 0;
  double average_wpm = 0.0;
};

Result<SpeechAggregates> read_speech_aggregates(Connection& connection, std::int64_t cutoff) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(aggregates_sql(cutoff)));
  TAVRELO_TRY(statement.bind_int64(1, cutoff));
  TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
  if (!has_row) return SpeechAggregates{};
  SpeechAggregates aggregates;
  TAVRELO_ASSIGN_OR_RETURN(aggregates.duration_ms, database::read_int64_column(statement, 0));
  TAVRELO_ASSIGN_OR_RETURN(aggregates.words, database::read_int64_column(statement, 1));
  TAVRELO_ASSIGN_OR_RETURN(aggregates.average_wpm, database::read_real_column(statement, 2));
  return aggregates;
}

struct Breakdowns {
  std::vector<GroupRow> categories;  // by count, most first; ties in category order
  std::vector<GroupRow> modes;       // in kind order
  std::int64_t total = 0;            // entries in the range
};

// Adds one group into the row of its label, in label order.
void add_to(std::map<std::string, GroupRow>& rows, const std::string& label, std::int64_t count,
            std::int64_t words) {
  GroupRow& row = rows[label];
  row.label = label;
  row.count += count;
  row.words += words;
}

Result<Breakdowns> read_breakdowns(Connection& connection, std::int64_t cutoff) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(groups_sql(cutoff)));
  TAVRELO_TRY(statement.bind_int64(1, cutoff));
  std::map<std::string, GroupRow> categories;
  std::map<std::string, GroupRow> modes;
  Breakdowns breakdowns;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
    if (!has_row) break;
    TAVRELO_ASSIGN_OR_RETURN(const std::string category, database::read_text_column(statement, 0));
    TAVRELO_ASSIGN_OR_RETURN(const std::string mode, database::read_text_column(statement, 1));
    TAVRELO_ASSIGN_OR_RETURN(const std::int64_t count, database::read_int64_column(statement, 2));
    TAVRELO_ASSIGN_OR_RETURN(const std::int64_t words, database::read_int64_column(statement, 3));
    add_to(categories, category, count, words);
    add_to(modes, mode, count, words);
    breakdowns.total += count;
  }
  for (auto& [label, row] : categories) breakdowns.categories.push_back(std::move(row));
  std::stable_sort(breakdowns.categories.begin(), breakdowns.categories.end(),
                   [](const GroupRow& a, const GroupRow& b) { return a.count > b.count; });
  for (auto& [label, row] : modes) breakdowns.modes.push_back(std::move(row));
  return breakdowns;
}

std::string fixed_decimals(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

Result<SpeechStatistics> compute_locked(Connection& connection, std::string_view range, Clock::WallTime now) {
  const std::int64_t cutoff = speech_range_cutoff(range, unix_millis(now));
  SpeechStatistics statistics;
  const Result<SpeechAggregates> aggregates = read_speech_aggregates(connection, cutoff);
  if (!aggregates) return Error("Failed to compute speech aggregates: " + aggregates.error_text());
  statistics.total_duration_ms = aggregates->duration_ms;
  statistics.total_duration_formatted = duration_text(aggregates->duration_ms);
  statistics.total_words = aggregates->words;
  statistics.time_saved_seconds = time_saved_seconds(aggregates->words, aggregates->average_wpm);
  statistics.time_saved_formatted = time_saved_text(statistics.time_saved_seconds);

  TAVRELO_ASSIGN_OR_RETURN(const DayActivity activity, read_day_activity(connection, kSpeechDayActivity));
  fill_day_figures(statistics, activity, local_date_of(now));

  TAVRELO_ASSIGN_OR_RETURN(const Breakdowns breakdowns, read_breakdowns(connection, cutoff));
  for (const GroupRow& row : breakdowns.categories) {
    const bool blank = utf8::trim_white_space(row.label).empty();
    statistics.category_breakdown.push_back(
        {blank ? "Other" : row.label, row.count, row.words, share_percent(row.count, breakdowns.total)});
  }
  for (const GroupRow& row : breakdowns.modes)
    statistics.mode_breakdown.push_back(
        {row.label, row.count, row.words, round_to_tenth(share_percent(row.count, breakdowns.total))});
  statistics.average_wpm = round_to_tenth(aggregates->average_wpm);
  return statistics;
}

}  // namespace

std::string normalize_stats_range(const std::optional<std::string>& range) {
  if (!range) return "all";
  for (const RangeDays& known : kRanges)
    if (*range == known.page_name) return std::string(known.short_name);
  return *range;
}

std::int64_t speech_range_cutoff(std::string_view range, std::int64_t now_millis) {
  const std::string name = ascii::lower(utf8::trim_white_space(range));
  for (const RangeDays& known : kRanges)
    if (name == known.short_name || name == known.page_name) return now_millis - known.days * kDayMillis;
  return 0;
}

double time_saved_seconds(std::int64_t words, double average_wpm) {
  if (words <= 0) return 0.0;
  const double speaking_wpm = average_wpm > kSlowestCountedWpm ? average_wpm : kFallbackSpeakingWpm;
  const auto count = static_cast<double>(words);
  return std::max(0.0, count / kTypingWpm - count / speaking_wpm) * 60.0;
}

std::string time_saved_text(double seconds) {
  const double hours = seconds / 3600.0;
  if (hours >= 1.0) return fixed_decimals(hours, 1) + "h";
  return fixed_decimals(seconds / 60.0, 0) + "m";
}

Result<SpeechStatistics> compute_speech_statistics(std::string_view range) {
  const Clock::WallTime now = process_clock().now();
  return database::shared_connection().with_connection(
      [&](Connection& connection) { return compute_locked(connection, range, now); });
}

}  // namespace tavrelo::speech
