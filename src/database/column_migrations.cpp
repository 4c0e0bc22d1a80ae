#include "database/column_migrations.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

namespace tavrelo::database {

namespace {

struct TableColumnQuery {
  std::string_view table;
  std::string_view sql;
};

// One fixed statement per table, so that no table name is ever spliced into a query.
constexpr std::array kColumnQueries{
    TableColumnQuery{"snippets", "SELECT COUNT(*) > 0 FROM pragma_table_info('snippets') WHERE name = ?1"},
    TableColumnQuery{"groups", "SELECT COUNT(*) > 0 FROM pragma_table_info('groups') WHERE name = ?1"},
    TableColumnQuery{"clipboard_history",
                     "SELECT COUNT(*) > 0 FROM pragma_table_info('clipboard_history') WHERE name = ?1"},
    TableColumnQuery{"snippet_history",
                     "SELECT COUNT(*) > 0 FROM pragma_table_info('snippet_history') WHERE name = ?1"},
    TableColumnQuery{"analytics_events",
                     "SELECT COUNT(*) > 0 FROM pragma_table_info('analytics_events') WHERE name = ?1"},
    TableColumnQuery{"user_gamification",
                     "SELECT COUNT(*) > 0 FROM pragma_table_info('user_gamification') WHERE name = ?1"},
    TableColumnQuery{"todo_projects",
                     "SELECT COUNT(*) > 0 FROM pragma_table_info('todo_projects') WHERE name = ?1"},
    TableColumnQuery{"speech_history",
                     "SELECT COUNT(*) > 0 FROM pragma_table_info('speech_history') WHERE name = ?1"},
    TableColumnQuery{"mfa_accounts",
                     "SELECT COUNT(*) > 0 FROM pragma_table_info('mfa_accounts') WHERE name = ?1"},
};

constexpr std::array<std::string_view, 12> kAllowedDefinitions{
    "TEXT",
    "INTEGER",
    "BLOB",
    "BOOLEAN",
    "REAL",
    "REAL DEFAULT 0.0",
    "TEXT DEFAULT 'Text'",
    "INTEGER DEFAULT 0",
    "INTEGER NOT NULL DEFAULT 0",
    "TEXT NOT NULL DEFAULT ''",
    "BOOLEAN DEFAULT 0",
    "INTEGER NOT NULL DEFAULT 1",
};

struct ColumnAddition {
  std::string_view name;
  std::string_view definition;
};

constexpr std::array<ColumnAddition, 12> kSnippetColumns{{
    {"image_data", "TEXT"},
    {"content_type", "TEXT DEFAULT 'Text'"},
    {"hotkey", "TEXT"},
    {"file_data", "TEXT"},
    {"file_path", "TEXT"},
    {"file_type", "TEXT"},
    {"app_whitelist", "TEXT"},
    {"app_blacklist", "TEXT"},
    {"is_favorite", "INTEGER DEFAULT 0"},
    {"attachments", "TEXT"},
    {"logical_clock", "INTEGER DEFAULT 0"},
    {"is_deleted", "INTEGER DEFAULT 0"},
}};

constexpr std::array<ColumnAddition, 5> kGroupColumns{{
    {"is_pinned", "INTEGER DEFAULT 0"},
    {"sort_order", "INTEGER DEFAULT 0"},
    {"sync_enabled", "INTEGER DEFAULT 0"},
    {"logical_clock", "INTEGER DEFAULT 0"},
    {"is_deleted", "INTEGER DEFAULT 0"},
}};

constexpr std::array<ColumnAddition, 8> kClipboardColumns{{
    {"html_content", "TEXT"},
    {"source_app_path", "TEXT"},
    {"pinned_order", "INTEGER NOT NULL DEFAULT 0"},
    {"use_count", "INTEGER NOT NULL DEFAULT 0"},
    {"content_hash", "TEXT NOT NULL DEFAULT ''"},
    {"embedding", "BLOB"},
    {"image_data", "TEXT"},
    {"is_favorite", "BOOLEAN DEFAULT 0"},
}};

constexpr std::array<ColumnAddition, 6> kTodoProjectColumns{{
    {"description", "TEXT"},
    {"icon", "TEXT"},
    {"color", "TEXT"},
    {"sort_order", "INTEGER DEFAULT 0"},
    {"is_deleted", "INTEGER DEFAULT 0"},
    {"is_archived", "INTEGER DEFAULT 0"},
}};

constexpr std::array<ColumnAddition, 3> kSpeechHistoryColumns{{
    {"edit_rate", "REAL DEFAULT 0.0"},
    {"user_corrected", "INTEGER DEFAULT 0"},
    {"edits_count", "INTEGER DEFAULT 0"},
}};

constexpr std::array<ColumnAddition, 8> kMfaAccountColumns{{
    {"cipher_type", "INTEGER NOT NULL DEFAULT 1"},
    {"username", "TEXT"},
    {"url", "TEXT"},
    {"uri_match_type", "INTEGER NOT NULL DEFAULT 0"},
    {"reprompt", "INTEGER NOT NULL DEFAULT 0"},
    {"is_favorite", "INTEGER NOT NULL DEFAULT 0"},
    {"folder_id", "TEXT"},
    {"deleted_at", "INTEGER"},
}};

std::optional<std::string_view> column_query_for(std::string_view table) {
  for (const auto& query : kColumnQueries)
    if (query.table == table) return query.sql;
  return std::nullopt;
}

bool query_flag(Connection& connection, std::string_view sql, std::string_view bound) {
  auto statement = connection.prepare(sql);
  if (!statement.ok() || !statement->bind_text(1, bound).ok()) return false;
  auto row = statement->step();
  return row.ok() && *row && statement->column_int64(0) != 0;
}

// Adds the missing columns of `columns` to `table`, which comes from the fixed lists above.
Status add_listed_columns(Connection& connection, std::string_view table,
                          std::span<const ColumnAddition> columns, MigrationReport& report) {
  for (const auto& column : columns) {
    if (column_exists(connection, table, column.name)) continue;
    if (!is_valid_column_name(column.name) || !is_allowed_column_definition(column.definition)) {
      return Error("Invalid column or definition: " + std::string(column.name) + " " +
                   std::string(column.definition));
    }
    TAVRELO_TRY(connection.execute("ALTER TABLE " + std::string(table) + " ADD COLUMN " +
                                   std::string(column.name) + " " + std::string(column.definition)));
    ++report.columns_added;
  }
  return {};
}

// Runs a fixed ALTER statement when `column` is missing from `table`.
Status add_fixed_column(Connection& connection, std::string_view table, std::string_view column,
                        std::string_view alter_statement, MigrationReport& report) {
  if (column_exists(connection, table, column)) return {};
  TAVRELO_TRY(connection.execute(alter_statement));
  ++report.columns_added;
  return {};
}

}  // namespace

bool column_exists(Connection& connection, std::string_view table, std::string_view column) {
  const auto sql = column_query_for(table);
  return sql && query_flag(connection, *sql, column);
}

bool table_exists(Connection& connection, std::string_view table) {
  return query_flag(connection, "SELECT COUNT(*) > 0 FROM sqlite_master WHERE type = 'table' AND name = ?1",
                    table);
}

bool is_valid_column_name(std::string_view column) {
  if (column.empty()) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(column.data());
  const auto length = static_cast<std::int32_t>(column.size());
  std::int32_t offset = 0;
  while (offset < length) {
    UChar32 code_point = 0;
    U8_NEXT(bytes, offset, length, code_point);
    if (code_point < 0) return false;  // malformed UTF-8
    const bool numeric = u_isdigit(code_point) || u_charType(code_point) == U_LETTER_NUMBER ||
                         u_charType(code_point) == U_OTHER_NUMBER;
    if (code_point != '_' && !u_isUAlphabetic(code_point) && !numeric) return false;
  }
  return true;
}

bool is_allowed_column_definition(std::string_view definition) {
  return std::ranges::find(kAllowedDefinitions, definition) != kAllowedDefinitions.end();
}

Result<MigrationReport> run_column_migrations(Connection& connection) {
  MigrationReport report;
  TAVRELO_TRY(add_listed_columns(connection, "snippets", kSnippetColumns, report));
  TAVRELO_TRY(add_listed_columns(connection, "groups", kGroupColumns, report));
  TAVRELO_TRY(add_listed_columns(connection, "clipboard_history", kClipboardColumns, report));

  // An old history table without vectors only loses semantic search, so a failure is ignored.
  if (!column_exists(connection, "snippet_history", "embedding") &&
      connection.execute("ALTER TABLE snippet_history ADD COLUMN embedding BLOB").ok()) {
    ++report.columns_added;
  }

  if (table_exists(connection, "analytics_events")) {
    TAVRELO_TRY(add_fixed_column(
        connection, "analytics_events", "focus_duration_ms",
        "ALTER TABLE analytics_events ADD COLUMN focus_duration_ms INTEGER "
        "CHECK (focus_duration_ms IS NULL OR focus_duration_ms >= 0)",
        report));
  }
  if (table_exists(connection, "user_gamification")) {
    TAVRELO_TRY(add_fixed_column(connection, "user_gamification", "longest_streak",
                                 "ALTER TABLE user_gamification ADD COLUMN longest_streak INTEGER DEFAULT 0",
                                 report));
    TAVRELO_TRY(add_fixed_column(connection, "user_gamification", "last_active_date",
                                 "ALTER TABLE user_gamification ADD COLUMN last_active_date TEXT", report));
  }
  if (table_exists(connection, "todo_projects"))
    TAVRELO_TRY(add_listed_columns(connection, "todo_projects", kTodoProjectColumns, report));
  if (table_exists(connection, "speech_history"))
    TAVRELO_TRY(add_listed_columns(connection, "speech_history", kSpeechHistoryColumns, report));
  if (table_exists(connection, "mfa_accounts"))
    TAVRELO_TRY(add_listed_columns(connection, "mfa_accounts", kMfaAccountColumns, report));
  return report;
}

}  // namespace tavrelo::database
