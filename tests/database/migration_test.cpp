#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "database/column_migrations.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "storage_fixture.h"

namespace tavrelo::database::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A database written by an older version, created before the start.
class OlderDatabaseTest : public StorageTest {
 protected:
  void write_fixture(std::string_view sql) {
    auto connection = open_direct();
    auto outcome = connection.execute(sql);
    ASSERT_TRUE(outcome.ok()) << outcome.error_text();
  }

  std::vector<std::string> declarations(std::string_view table,
                                        std::initializer_list<std::string_view> names) {
    std::vector<std::string> found;
    for (auto name : names) {
      auto rows = texts(
          "SELECT type || (CASE WHEN \"notnull\" THEN ' NOT NULL' ELSE '' END) || "
          "COALESCE(' DEFAULT ' || dflt_value, '') FROM pragma_table_info(?1) WHERE name = ?2",
          {table, name});
      found.push_back(rows.empty() ? "<missing>" : rows.front());
    }
    return found;
  }
};

// The snippets columns the script has; an older version lacks the seven that migrations add.
constexpr std::string_view kOldSnippetsTable =
    "CREATE TABLE snippets (uuid TEXT PRIMARY KEY, name TEXT NOT NULL, keyword TEXT NOT NULL, snippet TEXT "
    "NOT NULL, "
    "description TEXT DEFAULT '', matching_mode TEXT DEFAULT 'Strict', case_sensitivity TEXT DEFAULT "
    "'CaseSensitive', group_id TEXT, enabled INTEGER DEFAULT 1, is_favorite INTEGER DEFAULT 0, created_at "
    "TEXT NOT "
    "NULL, modified_at TEXT NOT NULL, last_used_at TEXT, ai_generated INTEGER DEFAULT 0, embedding BLOB, "
    "image_data "
    "TEXT, content_type TEXT DEFAULT 'Text', logical_clock INTEGER DEFAULT 0, is_deleted INTEGER DEFAULT 0);"
    "INSERT INTO snippets (uuid, name, keyword, snippet, created_at, modified_at) VALUES ('old', 'Old', "
    "';old', "
    "'kept', 't', 't');";

TEST_F(OlderDatabaseTest, AddsExactlyTheMissingSnippetColumnsInOrderThenNothingOnTheNextStart) {
  write_fixture(kOldSnippetsTable);
  const auto first = start();
  EXPECT_FALSE(first.fresh);
  EXPECT_EQ(first.migrations.columns_added, 14);  // seven snippets columns, seven on the new clipboard table

  const auto columns = columns_of("snippets");
  EXPECT_THAT(std::vector<std::string>(columns.end() - 7, columns.end()),
              ElementsAre("hotkey", "file_data", "file_path", "file_type", "app_whitelist", "app_blacklist",
                          "attachments"));
  EXPECT_THAT(declarations("snippets", {"hotkey", "attachments"}), ElementsAre("TEXT", "TEXT"));
  EXPECT_EQ(texts("SELECT snippet FROM snippets WHERE uuid = 'old'"), std::vector<std::string>{"kept"});

  forget_process_state();
  EXPECT_EQ(start().migrations.columns_added, 0);
}

TEST_F(OlderDatabaseTest, WithoutContentTypeTheCompanionSnippetsWaitForTheNextStart) {
  write_fixture(
      "CREATE TABLE snippets (uuid TEXT PRIMARY KEY, name TEXT NOT NULL, keyword TEXT NOT NULL, snippet TEXT "
      "NOT "
      "NULL, description TEXT DEFAULT '', matching_mode TEXT DEFAULT 'Strict', case_sensitivity TEXT DEFAULT "
      "'CaseSensitive', group_id TEXT, enabled INTEGER DEFAULT 1, created_at TEXT NOT NULL, modified_at TEXT "
      "NOT "
      "NULL, last_used_at TEXT, ai_generated INTEGER DEFAULT 0, embedding BLOB)");
  const auto first = start();
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippets"), 0);
  EXPECT_THAT(columns_of("snippets"), ::testing::Contains("content_type"));
  EXPECT_EQ(first.migrations.columns_added, 12 + 7);  // every listed snippets column, and the clipboard ones
  // The list-order index needs a migrated column, so an old file gets it at this start already.
  EXPECT_EQ(texts("SELECT name FROM sqlite_master WHERE name = 'idx_snippets_list_order'"),
            std::vector<std::string>{"idx_snippets_list_order"});

  forget_process_state();
  start();
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippets"), 3);
}

TEST_F(OlderDatabaseTest, AnalyticsColumnKeepsItsCheckConstraint) {
  write_fixture(
      "CREATE TABLE analytics_events (event_id TEXT PRIMARY KEY, occurred_at TEXT NOT NULL, feature TEXT NOT "
      "NULL, "
      "action TEXT NOT NULL, outcome TEXT NOT NULL, source_id TEXT, surface TEXT NOT NULL, quantity INTEGER "
      "NOT "
      "NULL DEFAULT 0, character_count INTEGER NOT NULL DEFAULT 0, duration_ms INTEGER, result_count "
      "INTEGER, "
      "support_context INTEGER NOT NULL DEFAULT 0, legacy INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT "
      "NULL)");
  start();
  EXPECT_EQ(columns_of("analytics_events").back(), "focus_duration_ms");
  const auto negative = shared_connection().with_connection([](Connection& connection) {
    return connection.execute(
        "INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, surface, created_at, "
        "focus_duration_ms) VALUES ('e', 't', 'f', 'a', 'o', 's', 't', -5)");
  });
  ASSERT_FALSE(negative.ok());
  EXPECT_THAT(negative.error_text(), HasSubstr("CHECK constraint failed"));
}

TEST_F(OlderDatabaseTest, OlderFeatureTablesGainTheirColumns) {
  write_fixture(
      "CREATE TABLE user_gamification (id INTEGER PRIMARY KEY AUTOINCREMENT, current_xp INTEGER DEFAULT 0, "
      "current_level INTEGER DEFAULT 1, current_streak INTEGER DEFAULT 0);"
      "CREATE TABLE groups (uuid TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT DEFAULT '', enabled "
      "INTEGER DEFAULT 1, created_at TEXT NOT NULL, modified_at TEXT NOT NULL);"
      "CREATE TABLE speech_history (id INTEGER PRIMARY KEY AUTOINCREMENT, entry_type TEXT NOT NULL, "
      "transcription_text TEXT NOT NULL, result_text TEXT NOT NULL, duration_ms INTEGER NOT NULL, word_count "
      "INTEGER NOT NULL, wpm REAL NOT NULL, category TEXT NOT NULL DEFAULT 'Other', target_lang TEXT, "
      "timestamp "
      "INTEGER NOT NULL, saved INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE mfa_accounts (uuid TEXT PRIMARY KEY NOT NULL, alias TEXT NOT NULL UNIQUE, issuer TEXT, "
      "account_name TEXT NOT NULL, usage_count INTEGER NOT NULL DEFAULT 0, last_used_at INTEGER, created_at "
      "INTEGER "
      "NOT NULL);"
      "CREATE TABLE todo_projects (id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at TEXT NOT NULL);"
      "CREATE TABLE snippet_history (id INTEGER PRIMARY KEY AUTOINCREMENT, snippet_uuid TEXT, snippet_name "
      "TEXT "
      "NOT NULL, snippet_keyword TEXT, expanded_text TEXT NOT NULL, content_type TEXT DEFAULT 'Text', "
      "source_app "
      "TEXT, created_at TEXT NOT NULL);");
  const auto report = start();
  EXPECT_THAT(declarations("user_gamification", {"longest_streak", "last_active_date"}),
              ElementsAre("INTEGER DEFAULT 0", "TEXT"));
  // The seed row no longer names a column that only the later migration adds.
  EXPECT_EQ(texts("SELECT current_level || ',' || longest_streak FROM user_gamification WHERE id = 1"),
            std::vector<std::string>{"1,0"});
  EXPECT_THAT(declarations("groups", {"is_pinned", "is_deleted"}),
              ElementsAre("INTEGER DEFAULT 0", "INTEGER DEFAULT 0"));
  // An older speech table gets its columns without NOT NULL; both shapes are valid.
  EXPECT_THAT(declarations("speech_history", {"edit_rate", "user_corrected", "edits_count"}),
              ElementsAre("REAL DEFAULT 0.0", "INTEGER DEFAULT 0", "INTEGER DEFAULT 0"));
  EXPECT_THAT(declarations("mfa_accounts", {"cipher_type", "deleted_at"}),
              ElementsAre("INTEGER NOT NULL DEFAULT 1", "INTEGER"));
  EXPECT_THAT(declarations("todo_projects", {"description", "is_archived"}),
              ElementsAre("TEXT", "INTEGER DEFAULT 0"));
  EXPECT_THAT(declarations("snippet_history", {"embedding"}), ElementsAre("BLOB"));
  // 2 gamification + 5 groups + 3 speech + 8 vault + 6 projects + 1 history + 7 snippets + 7 clipboard
  EXPECT_EQ(report.migrations.columns_added, 39);
}

TEST_F(OlderDatabaseTest, PreferencesTableOfTheEarlyReaderStaysValid) {
  write_fixture("CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT)");
  start();
  EXPECT_THAT(declarations("preferences", {"value"}), ElementsAre("TEXT"));
  ASSERT_TRUE(write_preference("k", "v").ok());
  EXPECT_EQ(*read_preference("k"), "v");
}

// Failures stop the start, leave the program without a database and are written to db_error.log.
TEST_F(OlderDatabaseTest, FailuresLeaveNoDatabaseAndWriteTheErrorLog) {
  struct Case {
    std::string name;
    std::string fixture;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"seed row",
       "CREATE TABLE user_gamification (id INTEGER PRIMARY KEY, current_xp INTEGER, current_level INTEGER)",
       "Failed to init gamification row: table user_gamification has no column named current_streak"},
      {"dependent index", "CREATE TABLE idx_clipboard_sort_order (x)",
       "Failed to create dependent indices: there is already a table named idx_clipboard_sort_order"},
      {"schema script", "CREATE TABLE usage_events (id INTEGER PRIMARY KEY)", "no such column: triggered_at"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(data_dir_);
    write_fixture(c.fixture);
    bool background_started = false;
    const auto report =
        initialize_storage(data_dir_, {.start_background_services = [&] { background_started = true; }});
    EXPECT_FALSE(report.database_ready);
    EXPECT_EQ(report.error, c.error);
    EXPECT_TRUE(background_started);
    EXPECT_FALSE(shared_connection().is_open());
    EXPECT_EQ(read_preference("any").error_text(), "Database not initialized");
    std::ifstream log(data_dir_ / "db_error.log");
    const std::string content((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "DB Init Error: " + c.error + "\n");
    EXPECT_FALSE(recorded_database_path().has_value());
  }
}

TEST_F(OlderDatabaseTest, AttachmentMigrationStepRunsAfterColumnsAndItsFailureStopsTheStart) {
  bool saw_file_path_column = false;
  const auto report = initialize_storage(
      data_dir_,
      {.migrate_inline_attachments = [&](Connection& connection, const std::filesystem::path& dir) -> Status {
        saw_file_path_column = column_exists(connection, "snippets", "file_path");
        EXPECT_EQ(dir, data_dir_);
        return Error("Permission denied");
      }});
  EXPECT_TRUE(saw_file_path_column);
  EXPECT_EQ(report.error, "Permission denied");
  EXPECT_FALSE(shared_connection().is_open());
}

TEST(MigrationRoutines, ValidateIdentifiersAndDefinitions) {
  struct NameCase {
    std::string name;
    bool valid;
  };
  for (const auto& c : std::vector<NameCase>{{"hotkey", true},
                                             {"is_deleted2", true},
                                             {"caf\xC3\xA9", true},  // é
                                             {"\xD9\xA3x", true},    // Arabic-Indic digit three
                                             {"", false},
                                             {"a b", false},
                                             {"x; DROP TABLE snippets", false},
                                             {"name--", false},
                                             {"\xC3", false}}) {  // truncated UTF-8
    EXPECT_EQ(is_valid_column_name(c.name), c.valid) << c.name;
  }
  for (std::string_view ok : {"TEXT", "REAL DEFAULT 0.0", "TEXT DEFAULT 'Text'", "INTEGER NOT NULL DEFAULT 1",
                              "TEXT NOT NULL DEFAULT ''", "BOOLEAN DEFAULT 0"}) {
    EXPECT_TRUE(is_allowed_column_definition(ok)) << ok;
  }
  for (std::string_view refused : {"text", "TEXT ", "INTEGER DEFAULT 1", "TEXT; DROP TABLE x", ""}) {
    EXPECT_FALSE(is_allowed_column_definition(refused)) << refused;
  }
}

TEST_F(OlderDatabaseTest, ColumnAndTableTestsAnswerOnlyForKnownTables) {
  start();
  const auto checked = shared_connection().with_connection([](Connection& connection) -> Status {
    EXPECT_TRUE(column_exists(connection, "snippets", "hotkey"));
    EXPECT_FALSE(column_exists(connection, "snippets", "nope"));
    EXPECT_FALSE(column_exists(connection, "preferences", "key"));  // not one of the nine tables
    EXPECT_TRUE(table_exists(connection, "mfa_accounts"));
    EXPECT_FALSE(table_exists(connection, "idx_snippets_keyword"));  // an index, not a table
    return {};
  });
  EXPECT_TRUE(checked.ok());
}

}  // namespace
}  // namespace tavrelo::database::tests
