#include "speech/history/speech_history_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <variant>

#include "database/column_reads.h"
#include "database/shared_connection.h"
#include "speech/speech_log.h"
#include "utils/log.h"

namespace tavrelo::speech {

namespace {

using database::Connection;
using database::Statement;

constexpr std::uint32_t kDefaultPage = 1;
constexpr std::uint32_t kDefaultLimit = 20;

constexpr std::string_view kInsert =
    "INSERT INTO speech_history (entry_type, transcription_text, result_text, duration_ms, word_count, wpm, "
    "category, target_lang, timestamp, saved, edit_rate, user_corrected, edits_count) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";
constexpr std::string_view kColumns =
    "SELECT id, entry_type, transcription_text, result_text, duration_ms, word_count, wpm, category, "
    "target_lang, "
    "timestamp, saved, edit_rate, user_corrected, edits_count FROM speech_history WHERE 1=1";

// The filters as SQL with numbered placeholders, and the values they bind in that order.
struct HistoryFilter {
  std::string sql;
  std::vector<std::string> bound;
};

HistoryFilter history_filter(const SpeechHistoryQuery& query) {
  HistoryFilter filter;
  if (query.saved_only) filter.sql += " AND saved = 1";
  if (query.filter_type && !query.filter_type->empty() && *query.filter_type != "all") {
    filter.bound.push_back(*query.filter_type);
    filter.sql += " AND entry_type = ?" + std::to_string(filter.bound.size());
  }
  if (query.search && !query.search->empty()) {
    filter.bound.push_back("%" + *query.search + "%");
    const std::string placeholder = "?" + std::to_string(filter.bound.size());
    filter.sql +=
        " AND (transcription_text LIKE " + placeholder + " OR result_text LIKE " + placeholder + ")";
  }
  return filter;
}

Status bind_filter(Statement& statement, const HistoryFilter& filter) {
  for (std::size_t i = 0; i < filter.bound.size(); ++i)
    TAVRELO_TRY(statement.bind_text(static_cast<int>(i) + 1, filter.bound[i]));
  return {};
}

std::int64_t count_matching(Connection& connection, const HistoryFilter& filter) {
  auto statement = connection.prepare("SELECT COUNT(*) FROM speech_history WHERE 1=1" + filter.sql);
  if (!statement || !bind_filter(*statement, filter)) return 0;
  const Result<bool> has_row = statement->step();
  return has_row && *has_row ? statement->column_int64(0) : 0;
}

template <typename T>
std::optional<T> readable(Result<T> value) {
  return value ? std::optional<T>(std::move(value).value()) : std::nullopt;
}

// None when a core value cannot be read as its type; the post-hoc figures become none instead.
std::optional<SpeechHistoryEntry> read_entry(const Statement& row) {
  SpeechHistoryEntry entry;
  auto id = database::read_int64_column(row, 0);
  auto entry_type = database::read_text_column(row, 1);
  auto transcription = database::read_text_column(row, 2);
  auto result = database::read_text_column(row, 3);
  auto duration = database::read_int64_column(row, 4);
  auto words = database::read_int64_column(row, 5);
  auto wpm = database::read_real_column(row, 6);
  auto category = database::read_text_column(row, 7);
  auto target_lang = database::read_optional_text_column(row, 8);
  auto timestamp = database::read_int64_column(row, 9);
  auto saved = database::read_int64_column(row, 10);
  if (!id || !entry_type || !transcription || !result || !duration || !words || !wpm || !category ||
      !target_lang || !timestamp || !saved)
    return std::nullopt;
  entry.id = *id;
  entry.entry_type = std::move(*entry_type);
  entry.transcription_text = std::move(*transcription);
  entry.result_text = std::move(*result);
  entry.duration_ms = *duration;
  entry.word_count = *words;
  entry.wpm = *wpm;
  entry.category = std::move(*category);
  entry.target_lang = std::move(*target_lang);
  entry.timestamp = *timestamp;
  entry.saved = *saved == 1;
  entry.edit_rate = readable(database::read_real_column(row, 11));
  if (auto corrected = readable(database::read_int64_column(row, 12))) entry.user_corrected = *corrected == 1;
  entry.edits_count = readable(database::read_int64_column(row, 13));
  return entry;
}

Result<std::vector<SpeechHistoryEntry>> read_page(Connection& connection, const HistoryFilter& filter,
                                                  std::uint32_t limit, std::uint64_t offset) {
  const std::string sql = std::string(kColumns) + filter.sql + " ORDER BY timestamp DESC LIMIT ?" +
                          std::to_string(filter.bound.size() + 1) + " OFFSET ?" +
                          std::to_string(filter.bound.size() + 2);
  auto statement = connection.prepare(sql);
  if (!statement) {
    log::error(kHistoryLogTarget, "Failed to prepare speech history query: " + statement.error_text());
    return Error("Query prepare error: " + statement.error_text());
  }
  const auto last = static_cast<int>(filter.bound.size());
  // An offset past the largest SQLite integer finds no rows either way.
  const auto bounded_offset =
      static_cast<std::int64_t>(std::min<std::uint64_t>(offset, std::numeric_limits<std::int64_t>::max()));
  Status bound = bind_filter(*statement, filter);
  if (bound) bound = statement->bind_int64(last + 1, limit);
  if (bound) bound = statement->bind_int64(last + 2, bounded_offset);
  if (!bound) return Error("Query map error: " + bound.error_text());
  std::vector<SpeechHistoryEntry> entries;
  for (;;) {
    const Result<bool> has_row = statement->step();
    if (!has_row) return Error("Query map error: " + has_row.error_text());
    if (!*has_row) return entries;
    if (auto entry = read_entry(*statement)) entries.push_back(std::move(*entry));
  }
}

Status insert_row(Connection& connection, const SpeechHistoryEntry& entry) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kInsert));
  TAVRELO_TRY(statement.bind_text(1, entry.entry_type));
  TAVRELO_TRY(statement.bind_text(2, entry.transcription_text));
  TAVRELO_TRY(statement.bind_text(3, entry.result_text));
  TAVRELO_TRY(statement.bind_int64(4, entry.duration_ms));
  TAVRELO_TRY(statement.bind_int64(5, entry.word_count));
  TAVRELO_TRY(statement.bind_double(6, entry.wpm));
  TAVRELO_TRY(statement.bind_text(7, entry.category));
  TAVRELO_TRY(statement.bind_optional_text(8, entry.target_lang));
  TAVRELO_TRY(statement.bind_int64(9, entry.timestamp));
  TAVRELO_TRY(statement.bind_int64(10, entry.saved ? 1 : 0));
  TAVRELO_TRY(statement.bind_double(11, entry.edit_rate.value_or(0.0)));
  TAVRELO_TRY(statement.bind_int64(12, entry.user_corrected.value_or(false) ? 1 : 0));
  TAVRELO_TRY(statement.bind_int64(13, entry.edits_count.value_or(0)));
  return statement.run();
}

}  // namespace

Result<std::int64_t> insert_speech_history(const SpeechHistoryEntry& entry) {
  return database::shared_connection().with_connection(
      [&entry](Connection& connection) -> Result<std::int64_t> {
        if (Status inserted = insert_row(connection, entry); !inserted) {
          log::error(kSpeechLogTarget, "Failed to insert speech history record: " + inserted.error_text());
          return Error("Failed to insert speech history: " + inserted.error_text());
        }
        return sqlite3_last_insert_rowid(connection.handle());
      });
}

Result<PaginatedSpeechHistory> get_speech_history(const SpeechHistoryQuery& query) {
  const HistoryFilter filter = history_filter(query);
  PaginatedSpeechHistory history;
  history.page = query.page.value_or(kDefaultPage);
  history.limit = query.limit.value_or(kDefaultLimit);
  const std::uint64_t offset = std::uint64_t{history.page == 0 ? 0 : history.page - 1} * history.limit;
  return database::shared_connection().with_connection(
      [&](Connection& connection) -> Result<PaginatedSpeechHistory> {
        history.total = count_matching(connection, filter);
        TAVRELO_ASSIGN_OR_RETURN(history.entries, read_page(connection, filter, history.limit, offset));
        history.has_more = history.total > 0 && static_cast<std::uint64_t>(history.total) >
                                                    std::uint64_t{history.page} * history.limit;
        return std::move(history);
      });
}

Status delete_speech_history_entry(std::int64_t id) {
  return database::shared_connection().with_connection([id](Connection& connection) -> Status {
    Status deleted = [&]() -> Status {
      TAVRELO_ASSIGN_OR_RETURN(Statement statement,
                               connection.prepare("DELETE FROM speech_history WHERE id = ?1"));
      TAVRELO_TRY(statement.bind_int64(1, id));
      return statement.run();
    }();
    if (!deleted) {
      log::error(kHistoryLogTarget,
                 "Failed to delete speech history entry " + std::to_string(id) + ": " + deleted.error_text());
      return Error("Failed to delete history item: " + deleted.error_text());
    }
    log::info(kHistoryLogTarget, "Deleted speech history entry " + std::to_string(id));
    return deleted;
  });
}

Status update_speech_history_post_hoc_metrics(std::int64_t id, const PostHocMetrics& metrics) {
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        Statement statement,
        connection.prepare(
            "UPDATE speech_history SET edit_rate = ?1, user_corrected = ?2, edits_count = ?3 WHERE id = ?4"));
    TAVRELO_TRY(statement.bind_double(1, metrics.edit_rate));
    TAVRELO_TRY(statement.bind_int64(2, metrics.user_corrected ? 1 : 0));
    TAVRELO_TRY(statement.bind_int64(
        3, static_cast<std::int64_t>(std::min<std::uint64_t>(metrics.edits_count, INT64_MAX))));
    TAVRELO_TRY(statement.bind_int64(4, id));
    return statement.run();
  });
}

Result<bool> toggle_speech_history_saved(std::int64_t id) {
  return database::shared_connection().with_connection([id](Connection& connection) -> Result<bool> {
    const Result<std::int64_t> current = [&]() -> Result<std::int64_t> {
      TAVRELO_ASSIGN_OR_RETURN(Statement statement,
                               connection.prepare("SELECT saved FROM speech_history WHERE id = ?1"));
      TAVRELO_TRY(statement.bind_int64(1, id));
      TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
      if (!has_row) return Error("Query returned no rows");
      return database::read_int64_column(statement, 0);
    }();
    if (!current) return Error("Speech entry not found: " + current.error_text());
    const std::int64_t next = *current == 1 ? 0 : 1;
    Status updated = [&]() -> Status {
      TAVRELO_ASSIGN_OR_RETURN(Statement statement,
                               connection.prepare("UPDATE speech_history SET saved = ?1 WHERE id = ?2"));
      TAVRELO_TRY(statement.bind_int64(1, next));
      TAVRELO_TRY(statement.bind_int64(2, id));
      return statement.run();
    }();
    if (!updated) return Error("Failed to toggle saved state: " + updated.error_text());
    log::info(kHistoryLogTarget, "Toggled bookmark state for entry " + std::to_string(id) + " to " +
                                     (next == 1 ? "true" : "false"));
    return next == 1;
  });
}

Result<std::int64_t> clear_speech_history(bool preserve_saved) {
  return database::shared_connection().with_connection([preserve_saved](
                                                           Connection& connection) -> Result<std::int64_t> {
    if (Status cleared = connection.execute(preserve_saved ? "DELETE FROM speech_history WHERE saved = 0"
                                                           : "DELETE FROM speech_history");
        !cleared) {
      log::error(kHistoryLogTarget, "Failed to clear speech history: " + cleared.error_text());
      return Error("Failed to delete all history: " + cleared.error_text());
    }
    const std::int64_t deleted = connection.changes();
    log::info(kHistoryLogTarget,
              "Cleared " + std::to_string(deleted) +
                  " speech history entries (preserve_saved: " + (preserve_saved ? "true" : "false") + ")");
    return deleted;
  });
}

}  // namespace tavrelo::speech
