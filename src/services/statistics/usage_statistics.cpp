#include "services/statistics/usage_statistics.h"

#include <chrono>

#include "database/column_reads.h"
#include "services/statistics/row_reading.h"
#include "utils/rfc3339.h"

namespace tavrelo::statistics {

namespace {

// Expansions stored with "T" or a space, with any offset, are compared with the cutoff as
// instants: comparing the stored text with a space-separated cutoff would count the whole day
// of the cutoff. The text bound ?2 (the date a day before the cutoff) only lets the index skip
// older rows: no stored offset moves a row's date by a whole day.
constexpr std::string_view kTopSnippets =
    "SELECT snippet_keyword, snippet_name, COUNT(*) as cnt, snippet_uuid FROM usage_events WHERE "
    "triggered_at >= ?2 AND datetime(triggered_at) >= datetime(?1) GROUP BY snippet_uuid ORDER BY cnt DESC "
    "LIMIT ?3";
constexpr std::string_view kWeeklyChart =
    "SELECT strftime('%w', triggered_at, 'localtime') as dow, COUNT(*) as cnt FROM usage_events WHERE "
    "triggered_at >= ?2 AND datetime(triggered_at) >= datetime(?1) GROUP BY dow ORDER BY dow";
constexpr std::string_view kPeakHour =
    "SELECT CAST(strftime('%H', triggered_at, 'localtime') AS INTEGER) as hour, COUNT(*) as cnt FROM usage_events "
    "GROUP BY hour ORDER BY cnt DESC LIMIT 1";
constexpr std::string_view kRecentActivity =
    "SELECT snippet_keyword, snippet_name, triggered_at, snippet_uuid FROM usage_events ORDER BY triggered_at DESC "
    "LIMIT ?1";

Result<std::int64_t> single_count(database::Connection& connection, std::string_view sql) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(sql));
  TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
  if (!has_row) return Error("Query returned no rows");
  return database::read_int64_column(statement, 0);
}

// Binds the cutoff instant as ?1 and the date a day before it as ?2.
Status bind_cutoff(database::Statement& statement, Clock::WallTime now, std::chrono::hours window) {
  const auto cutoff = now - window;
  TAVRELO_TRY(statement.bind_text(1, format_rfc3339(cutoff)));
  return statement.bind_text(2, format_rfc3339(cutoff - std::chrono::hours(24)).substr(0, 10));
}

}  // namespace

Result<Json> usage_summary(database::Connection& connection, Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t triggers, single_count(connection, "SELECT COUNT(*) FROM usage_events"));
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t characters,
                           single_count(connection, "SELECT COALESCE(SUM(snippet_char_count), 0) FROM usage_events"));
  std::string installation_date = format_rfc3339(now);
  if (auto statement = connection.prepare("SELECT value FROM preferences WHERE key = 'installation_date'")) {
    auto has_row = statement->step();
    if (has_row && *has_row) {
      if (auto stored = database::read_text_column(*statement, 0)) installation_date = *stored;
    }
  }
  return Json{{"total_triggers", triggers}, {"total_chars_saved", characters}, {"installation_date", installation_date}};
}

Result<Json> snippet_counts(database::Connection& connection) {
  Json counts = Json::array();
  for (auto sql : {"SELECT COUNT(*) FROM snippets", "SELECT COUNT(*) FROM snippets WHERE enabled = 1",
                   "SELECT COUNT(*) FROM snippets WHERE ai_generated = 1",
                   "SELECT COUNT(*) FROM snippets WHERE embedding IS NOT NULL"}) {
    TAVRELO_ASSIGN_OR_RETURN(std::int64_t count, single_count(connection, sql));
    counts.push_back(count);
  }
  return counts;
}

Json comprehensive_counts(database::Connection& connection) {
  const auto count = [&](std::string_view sql) { return single_count(connection, sql).value_or(0); };
  return Json{{"snippets", count("SELECT COUNT(*) FROM snippets")},
              {"groups", count("SELECT COUNT(*) FROM groups")},
              {"clipboard", count("SELECT COUNT(*) FROM clipboard_history")},
              {"chat", count("SELECT (SELECT COUNT(*) FROM chat_history) + (SELECT COUNT(*) FROM "
                             "companion_chat_history)")}};
}

Result<Json> snippet_count_by_group(database::Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare("SELECT group_id, COUNT(*) FROM snippets GROUP BY group_id"));
  Json pairs = Json::array();
  TAVRELO_TRY(for_each_row(statement, [&](database::Statement& row) -> Status {
    Json group = nullptr;
    if (!row.column_is_null(0)) {
      TAVRELO_ASSIGN_OR_RETURN(group, database::read_text_column(row, 0));
    }
    TAVRELO_ASSIGN_OR_RETURN(std::int64_t count, database::read_int64_column(row, 1));
    pairs.push_back(Json::array({std::move(group), count}));
    return {};
  }));
  return pairs;
}

Result<Json> peak_hour(database::Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kPeakHour));
  TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
  if (!has_row) return Json::array({0, 0});
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t hour, database::read_int64_column(statement, 0));
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t count, database::read_int64_column(statement, 1));
  return Json::array({hour, count});
}

Result<std::vector<TopSnippet>> top_snippets(database::Connection& connection, std::uint32_t limit,
                                             Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kTopSnippets));
  TAVRELO_TRY(bind_cutoff(statement, now, std::chrono::hours(24 * 7)));
  TAVRELO_TRY(statement.bind_int64(3, limit));
  std::vector<TopSnippet> snippets;
  std::int64_t total = 0;
  TAVRELO_TRY(for_each_row(statement, [&](database::Statement& row) -> Status {
    TopSnippet snippet;
    TAVRELO_ASSIGN_OR_RETURN(snippet.keyword, database::read_text_column(row, 0));
    TAVRELO_ASSIGN_OR_RETURN(snippet.name, database::read_text_column(row, 1));
    TAVRELO_ASSIGN_OR_RETURN(snippet.trigger_count, database::read_int64_column(row, 2));
    TAVRELO_ASSIGN_OR_RETURN(snippet.uuid, database::read_text_column(row, 3));
    total += snippet.trigger_count;
    snippets.push_back(std::move(snippet));
    return {};
  }));
  for (auto& snippet : snippets)
    snippet.percentage = total > 0 ? static_cast<double>(snippet.trigger_count) / static_cast<double>(total) * 100.0 : 0.0;
  return snippets;
}

Result<Json> weekly_chart(database::Connection& connection, Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kWeeklyChart));
  TAVRELO_TRY(bind_cutoff(statement, now, std::chrono::hours(24 * 6)));
  Json daily = Json::array();
  TAVRELO_TRY(for_each_row(statement, [&](database::Statement& row) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(std::string weekday, database::read_text_column(row, 0));
    TAVRELO_ASSIGN_OR_RETURN(std::int64_t count, database::read_int64_column(row, 1));
    daily.push_back(Json::array({std::move(weekday), count}));
    return {};
  }));
  return Json{{"daily", std::move(daily)}};
}

Result<Json> recent_activity(database::Connection& connection, std::uint32_t limit) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kRecentActivity));
  TAVRELO_TRY(statement.bind_int64(1, limit));
  Json items = Json::array();
  TAVRELO_TRY(for_each_row(statement, [&](database::Statement& row) -> Status {
    Json item = Json::object();
    for (auto [column, key] : {std::pair{0, "keyword"}, {1, "name"}, {2, "triggered_at"}, {3, "uuid"}}) {
      TAVRELO_ASSIGN_OR_RETURN(std::string text, database::read_text_column(row, column));
      item[key] = std::move(text);
    }
    items.push_back(std::move(item));
    return {};
  }));
  return items;
}

Json top_snippets_json(const std::vector<TopSnippet>& snippets) {
  Json rows = Json::array();
  for (const auto& s : snippets)
    rows.push_back(Json{{"keyword", s.keyword},
                        {"name", s.name},
                        {"trigger_count", s.trigger_count},
                        {"percentage", s.percentage},
                        {"uuid", s.uuid}});
  return rows;
}

}  // namespace tavrelo::statistics
