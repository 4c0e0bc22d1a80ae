#include "activity/journal/journal_entries.h"

#include <sqlite3.h>

#include <algorithm>

#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::activity {

namespace {

constexpr std::int64_t kDefaultLimit = 20;
constexpr std::int64_t kMaxLimit = 100;

std::optional<std::string> non_blank_trimmed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string trimmed(utf8::trim_white_space(*text));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::optional<std::string> text_column(const database::Statement& row, int column) {
  if (row.column_type(column) != SQLITE_TEXT) return std::nullopt;
  return row.column_text(column);
}

JournalEntry entry_from_row(const database::Statement& row) {
  JournalEntry entry;
  entry.id = text_column(row, 0).value_or("");
  entry.date = text_column(row, 1).value_or("");
  entry.title = text_column(row, 2);
  entry.emoji = text_column(row, 3);
  entry.dominant_state = text_column(row, 4).value_or("unknown");
  entry.raw_text = text_column(row, 5).value_or("");
  entry.timestamp = journal_time_of_day(text_column(row, 6).value_or(""));
  return entry;
}

}  // namespace

std::string journal_time_of_day(std::string_view created_at) {
  // A valid RFC 3339 text writes its date as "YYYY-MM-DD" and the time of day in its own offset
  // right after the separator, so the clock digits are the answer without any zone conversion.
  if (parse_rfc3339(created_at).ok()) return std::string(created_at.substr(11, 5));
  return std::string(utf8::first_chars(created_at, 16));
}

Result<std::vector<JournalEntry>> list_journal_entries(database::Connection& connection,
                                                       const JournalQuery& query) {
  const std::int64_t limit = std::clamp(query.limit.value_or(kDefaultLimit), std::int64_t{1}, kMaxLimit);
  const std::int64_t offset = std::max(query.offset.value_or(0), std::int64_t{0});

  std::string sql =
      "SELECT id, date, title, emoji, dominant_state, rendered_markdown, created_at FROM journals WHERE " +
      std::string(kWrittenJournalCondition);
  std::vector<std::string> texts;
  if (const auto filter = non_blank_trimmed(query.date_filter)) {
    sql += " AND (date LIKE ? OR created_at LIKE ?)";
    texts.insert(texts.end(), 2, *filter + "%");
  }
  if (const auto search = non_blank_trimmed(query.search)) {
    sql += " AND (title LIKE ? OR rendered_markdown LIKE ? OR dominant_state LIKE ?)";
    texts.insert(texts.end(), 3, "%" + *search + "%");
  }
  sql += " ORDER BY created_at DESC LIMIT ? OFFSET ?";

  TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(sql));
  int index = 1;
  for (const std::string& text : texts) TAVRELO_TRY(statement.bind_text(index++, text));
  TAVRELO_TRY(statement.bind_int64(index++, limit));
  TAVRELO_TRY(statement.bind_int64(index, offset));

  std::vector<JournalEntry> entries;
  while (statement.step().value_or(false)) entries.push_back(entry_from_row(statement));
  return entries;
}

Result<bool> update_journal_text(database::Connection& connection, std::string_view id, std::string_view text,
                                 Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(
      database::Statement statement,
      connection.prepare("UPDATE journals SET rendered_markdown = ?2, updated_at = ?3 WHERE id = ?1"));
  TAVRELO_TRY(statement.bind_text(1, id));
  TAVRELO_TRY(statement.bind_text(2, text));
  TAVRELO_TRY(statement.bind_text(3, format_rfc3339(now)));
  TAVRELO_TRY(statement.run());
  return connection.changes() > 0;
}

Status delete_journal_row(database::Connection& connection, std::string_view id) {
  // The evidence and corrections of a deleted journal are kept on purpose; their declared link to
  // the journal would refuse the deletion, so it is not enforced for this one statement.
  TAVRELO_TRY(connection.execute("PRAGMA foreign_keys = OFF"));
  Status deleted = [&]() -> Status {
    TAVRELO_ASSIGN_OR_RETURN(database::Statement statement,
                             connection.prepare("DELETE FROM journals WHERE id = ?1"));
    TAVRELO_TRY(statement.bind_text(1, id));
    return statement.run();
  }();
  Status restored = connection.execute("PRAGMA foreign_keys = ON");
  return deleted.ok() ? restored : deleted;
}

}  // namespace tavrelo::activity
