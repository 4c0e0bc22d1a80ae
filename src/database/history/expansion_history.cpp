#include "database/history/expansion_history.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "database/column_reads.h"

namespace tavrelo::database {

namespace {

#define TAVRELO_HISTORY_SELECT                                                                        \
  "SELECT id, snippet_uuid, snippet_name, snippet_keyword, expanded_text, content_type, source_app, " \
  "created_at FROM snippet_history"

constexpr std::string_view kSelectRecent = TAVRELO_HISTORY_SELECT " ORDER BY id DESC LIMIT ?1";
constexpr std::string_view kSelectLike = TAVRELO_HISTORY_SELECT
    " WHERE expanded_text LIKE ?1 OR snippet_name LIKE ?1 OR snippet_keyword LIKE ?1 ORDER BY id DESC LIMIT "
    "?2";
constexpr std::string_view kSelectByIdsHead = TAVRELO_HISTORY_SELECT " WHERE id IN (";
constexpr std::size_t kIdsPerStatement = 500;
#undef TAVRELO_HISTORY_SELECT

Result<SnippetHistoryEntry> entry_from_row(const Statement& row) {
  SnippetHistoryEntry entry;
  TAVRELO_ASSIGN_OR_RETURN(entry.id, read_int64_column(row, 0));
  entry.snippet_uuid = row.column_optional_text(1);
  TAVRELO_ASSIGN_OR_RETURN(entry.snippet_name, read_text_column(row, 2));
  entry.snippet_keyword = row.column_optional_text(3);
  TAVRELO_ASSIGN_OR_RETURN(entry.expanded_text, read_text_column(row, 4));
  TAVRELO_ASSIGN_OR_RETURN(entry.content_type, read_text_column(row, 5));
  entry.source_app = row.column_optional_text(6);
  TAVRELO_ASSIGN_OR_RETURN(entry.created_at, read_text_column(row, 7));
  return entry;
}

Result<std::vector<SnippetHistoryEntry>> collect_entries(Statement& statement) {
  std::vector<SnippetHistoryEntry> entries;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) return entries;
    TAVRELO_ASSIGN_OR_RETURN(SnippetHistoryEntry entry, entry_from_row(statement));
    entries.push_back(std::move(entry));
  }
}

}  // namespace

Result<std::vector<SnippetHistoryEntry>> select_recent_history(Connection& connection, std::int64_t limit) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kSelectRecent));
  TAVRELO_TRY(statement.bind_int64(1, limit));
  return collect_entries(statement);
}

Result<std::vector<SnippetHistoryEntry>> select_history_like(Connection& connection, std::string_view pattern,
                                                             std::int64_t limit) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kSelectLike));
  TAVRELO_TRY(statement.bind_text(1, pattern));
  TAVRELO_TRY(statement.bind_int64(2, limit));
  return collect_entries(statement);
}

Result<std::vector<SnippetHistoryEntry>> select_history_by_ids(Connection& connection,
                                                               const std::vector<std::int64_t>& ids) {
  std::vector<SnippetHistoryEntry> rows;
  // One statement per chunk keeps any number of ids below SQLite's parameter limit.
  for (std::size_t start = 0; start < ids.size(); start += kIdsPerStatement) {
    const std::size_t count = std::min(kIdsPerStatement, ids.size() - start);
    std::string sql(kSelectByIdsHead);
    for (std::size_t i = 0; i < count; ++i) sql += (i == 0 ? "?" : ",?") + std::to_string(i + 1);
    sql += ")";
    TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(sql));
    for (std::size_t i = 0; i < count; ++i)
      TAVRELO_TRY(statement.bind_int64(static_cast<int>(i + 1), ids[start + i]));
    TAVRELO_ASSIGN_OR_RETURN(auto chunk, collect_entries(statement));
    std::move(chunk.begin(), chunk.end(), std::back_inserter(rows));
  }
  std::unordered_map<std::int64_t, std::size_t> position;
  for (std::size_t i = 0; i < ids.size(); ++i) position.emplace(ids[i], i);
  std::stable_sort(rows.begin(), rows.end(), [&](const SnippetHistoryEntry& a, const SnippetHistoryEntry& b) {
    return position.at(a.id) < position.at(b.id);
  });
  return rows;
}

Status delete_history_entry(Connection& connection, std::int64_t id) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement,
                           connection.prepare("DELETE FROM snippet_history WHERE id = ?1"));
  TAVRELO_TRY(statement.bind_int64(1, id));
  return statement.run();
}

Status clear_history(Connection& connection) {
  TAVRELO_TRY(connection.execute("DELETE FROM snippet_history"));
  (void)connection.execute("PRAGMA wal_checkpoint(TRUNCATE)");
  (void)connection.execute("VACUUM");
  return {};
}

}  // namespace tavrelo::database
