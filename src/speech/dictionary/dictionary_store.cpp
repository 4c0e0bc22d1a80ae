#include "speech/dictionary/dictionary_store.h"

#include "database/column_reads.h"
#include "database/shared_connection.h"
#include "speech/unix_millis.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

using database::Connection;
using database::Statement;

constexpr std::string_view kLookup =
    "SELECT id, is_auto FROM speech_dictionary WHERE LOWER(word) = LOWER(?1) LIMIT 1";
constexpr std::string_view kPresence =
    "SELECT 1 FROM speech_dictionary WHERE LOWER(word) = LOWER(?1) LIMIT 1";
constexpr std::string_view kInsert =
    "INSERT INTO speech_dictionary (word, replacement, is_auto, confidence, original_heard, hit_count, "
    "created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6)";
constexpr std::string_view kManualUpdate =
    "UPDATE speech_dictionary SET word = ?1, replacement = ?2, is_auto = 0, confidence = 1.0, original_heard "
    "= ?3, "
    "created_at = ?4 WHERE id = ?5";
constexpr std::string_view kLoadPairs =
    "SELECT word, replacement FROM speech_dictionary ORDER BY length(word) DESC";
constexpr std::string_view kRecordHit =
    "UPDATE speech_dictionary SET hit_count = hit_count + 1 WHERE word = ?1";
constexpr std::string_view kApprove =
    "UPDATE speech_dictionary SET is_auto = 0, confidence = 1.0 WHERE id = ?1";
constexpr std::string_view kDelete = "DELETE FROM speech_dictionary WHERE id = ?1";

struct ExistingEntry {
  std::int64_t id;
  bool is_auto;
};

// Any failure reads as no entry: the insert that follows reports the database's trouble.
std::optional<ExistingEntry> find_entry(Connection& connection, std::string_view word) {
  auto statement = connection.prepare(kLookup);
  if (!statement || !statement->bind_text(1, word)) return std::nullopt;
  const Result<bool> found = statement->step();
  if (!found || !*found) return std::nullopt;
  return ExistingEntry{statement->column_int64(0), statement->column_int64(1) != 0};
}

Status with_prefix(std::string_view prefix, Status status) {
  if (!status) return Error(std::string(prefix) + status.error_text());
  return status;
}

// A statement that takes the entry's id; a failure of the statement itself carries `prefix`.
Status run_with_id(std::string_view sql, std::int64_t id, std::string_view prefix) {
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    auto statement = connection.prepare(sql);
    if (!statement) return with_prefix(prefix, statement.error());
    TAVRELO_TRY(statement->bind_int64(1, id));
    return with_prefix(prefix, statement->run());
  });
}

Result<std::int64_t> insert_entry(Connection& connection, std::string_view word, std::string_view replacement,
                                  bool is_auto, double confidence, const std::optional<std::string>& heard) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kInsert));
  TAVRELO_TRY(statement.bind_text(1, word));
  TAVRELO_TRY(statement.bind_text(2, replacement));
  TAVRELO_TRY(statement.bind_int64(3, is_auto ? 1 : 0));
  TAVRELO_TRY(statement.bind_double(4, confidence));
  TAVRELO_TRY(statement.bind_optional_text(5, heard));
  TAVRELO_TRY(statement.bind_int64(6, now_unix_millis()));
  TAVRELO_TRY(statement.run());
  return sqlite3_last_insert_rowid(connection.handle());
}

Status update_manually(Connection& connection, std::int64_t id, std::string_view word,
                       std::string_view replacement, const std::optional<std::string>& heard) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kManualUpdate));
  TAVRELO_TRY(statement.bind_text(1, word));
  TAVRELO_TRY(statement.bind_text(2, replacement));
  TAVRELO_TRY(statement.bind_optional_text(3, heard));
  TAVRELO_TRY(statement.bind_int64(4, now_unix_millis()));
  TAVRELO_TRY(statement.bind_int64(5, id));
  return statement.run();
}

Result<SpeechDictionaryEntry> read_entry(const Statement& row) {
  SpeechDictionaryEntry entry;
  TAVRELO_ASSIGN_OR_RETURN(entry.id, database::read_int64_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(entry.word, database::read_text_column(row, 1));
  TAVRELO_ASSIGN_OR_RETURN(entry.replacement, database::read_text_column(row, 2));
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t is_auto, database::read_int64_column(row, 3));
  entry.is_auto = is_auto == 1;
  TAVRELO_ASSIGN_OR_RETURN(entry.confidence, database::read_real_column(row, 4));
  TAVRELO_ASSIGN_OR_RETURN(entry.original_heard, database::read_optional_text_column(row, 5));
  TAVRELO_ASSIGN_OR_RETURN(entry.hit_count, database::read_int64_column(row, 6));
  TAVRELO_ASSIGN_OR_RETURN(entry.created_at, database::read_int64_column(row, 7));
  return entry;
}

// The conditions of the list with their bound values, placeholders numbered in binding order.
struct ListFilter {
  std::vector<std::string> conditions;
  std::vector<std::variant<std::int64_t, std::string>> bound;
};

ListFilter list_filter(const std::optional<std::string>& tab, const std::optional<std::string>& query) {
  ListFilter filter;
  if (tab == "manual" || tab == "auto") {
    filter.conditions.push_back("is_auto = ?1");
    filter.bound.emplace_back(std::int64_t{*tab == "auto" ? 1 : 0});
  }
  if (query && !utf8::trim_white_space(*query).empty()) {
    const std::string first = std::to_string(filter.bound.size() + 1);
    const std::string second = std::to_string(filter.bound.size() + 2);
    const std::string third = std::to_string(filter.bound.size() + 3);
    filter.conditions.push_back("(word LIKE ?" + first + " OR replacement LIKE ?" + second +
                                " OR original_heard LIKE ?" + third + ")");
    const std::string pattern = "%" + std::string(utf8::trim_white_space(*query)) + "%";
    for (int i = 0; i < 3; ++i) filter.bound.emplace_back(pattern);
  }
  return filter;
}

std::string list_sql(const ListFilter& filter) {
  const std::string where =
      filter.conditions.empty() ? "" : "WHERE " + utf8::join(filter.conditions, " AND ");
  return "SELECT id, word, replacement, is_auto, confidence, original_heard, hit_count, created_at\n"
         "         FROM speech_dictionary\n"
         "         " +
         where +
         "\n"
         "         ORDER BY created_at DESC";
}

}  // namespace

Result<std::int64_t> upsert_dictionary_entry(std::string_view word, std::string_view replacement,
                                             bool is_auto, double confidence,
                                             const std::optional<std::string>& original_heard) {
  const std::string_view trimmed_word = utf8::trim_white_space(word);
  const std::string_view trimmed_replacement = utf8::trim_white_space(replacement);
  if (trimmed_word.empty() || trimmed_replacement.empty()) return Error(std::string(kEmptyDictionaryEntry));
  return database::shared_connection().with_connection([&](Connection& connection) -> Result<std::int64_t> {
    const std::optional<ExistingEntry> existing = find_entry(connection, trimmed_word);
    if (!existing) {
      auto inserted =
          insert_entry(connection, trimmed_word, trimmed_replacement, is_auto, confidence, original_heard);
      if (!inserted) return Error("Failed to add dictionary entry: " + inserted.error_text());
      return inserted;
    }
    if (is_auto) return existing->id;
    if (Status updated =
            update_manually(connection, existing->id, trimmed_word, trimmed_replacement, original_heard);
        !updated)
      return Error("Failed to update dictionary entry: " + updated.error_text());
    return existing->id;
  });
}

Result<bool> dictionary_contains_word(std::string_view word) {
  const std::string_view trimmed = utf8::trim_white_space(word);
  if (trimmed.empty()) return false;
  return database::shared_connection().with_connection([trimmed](Connection& connection) -> Result<bool> {
    TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kPresence));
    TAVRELO_TRY(statement.bind_text(1, trimmed));
    return statement.step();
  });
}

Result<std::vector<DictionaryPair>> load_dictionary_pairs() {
  return database::shared_connection().with_connection(
      [](Connection& connection) -> Result<std::vector<DictionaryPair>> {
        TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kLoadPairs));
        std::vector<DictionaryPair> pairs;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
          if (!has_row) return pairs;
          DictionaryPair pair;
          TAVRELO_ASSIGN_OR_RETURN(pair.word, database::read_text_column(statement, 0));
          TAVRELO_ASSIGN_OR_RETURN(pair.replacement, database::read_text_column(statement, 1));
          pairs.push_back(std::move(pair));
        }
      });
}

Status record_dictionary_hit(std::string_view word) {
  return database::shared_connection().with_connection([word](Connection& connection) -> Status {
    constexpr std::string_view kPrefix = "Failed to record dictionary hit: ";
    auto statement = connection.prepare(kRecordHit);
    if (!statement) return with_prefix(kPrefix, statement.error());
    TAVRELO_TRY(statement->bind_text(1, word));
    return with_prefix(kPrefix, statement->run());
  });
}

Result<std::vector<SpeechDictionaryEntry>> list_dictionary_entries(const std::optional<std::string>& tab,
                                                                   const std::optional<std::string>& query) {
  const ListFilter filter = list_filter(tab, query);
  return database::shared_connection().with_connection(
      [&filter](Connection& connection) -> Result<std::vector<SpeechDictionaryEntry>> {
        TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(list_sql(filter)));
        for (std::size_t i = 0; i < filter.bound.size(); ++i) {
          const int index = static_cast<int>(i) + 1;
          if (const auto* number = std::get_if<std::int64_t>(&filter.bound[i])) {
            TAVRELO_TRY(statement.bind_int64(index, *number));
          } else {
            TAVRELO_TRY(statement.bind_text(index, std::get<std::string>(filter.bound[i])));
          }
        }
        std::vector<SpeechDictionaryEntry> entries;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
          if (!has_row) return entries;
          TAVRELO_ASSIGN_OR_RETURN(SpeechDictionaryEntry entry, read_entry(statement));
          entries.push_back(std::move(entry));
        }
      });
}

Status approve_dictionary_entry(std::int64_t id) {
  return run_with_id(kApprove, id, "Failed to approve auto-added dictionary entry: ");
}

Status delete_dictionary_entry(std::int64_t id) {
  return run_with_id(kDelete, id, "Failed to delete dictionary entry: ");
}

}  // namespace tavrelo::speech
