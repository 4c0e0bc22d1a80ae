#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "database/shared_connection.h"
#include "storage_fixture.h"

namespace tavrelo::database::tests {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Every table in script order with its columns in order, migrated columns last.
const std::vector<std::pair<std::string, std::vector<std::string>>> kExpectedTables = {
    {"groups",
     {"uuid", "name", "description", "enabled", "created_at", "modified_at", "is_pinned", "sort_order",
      "sync_enabled", "logical_clock", "is_deleted"}},
    {"snippets", {"uuid",          "name",          "keyword",          "snippet",
                  "description",   "matching_mode", "case_sensitivity", "group_id",
                  "enabled",       "is_favorite",   "created_at",       "modified_at",
                  "last_used_at",  "ai_generated",  "embedding",        "image_data",
                  "content_type",  "logical_clock", "is_deleted",       "hotkey",
                  "file_data",     "file_path",     "file_type",        "app_whitelist",
                  "app_blacklist", "attachments"}},
    {"preferences", {"key", "value"}},
    {"companion_chat_history", {"id", "session_id", "role", "content", "created_at"}},
    {"companion_sessions",
     {"session_id", "title", "created_at", "updated_at", "title_updated_at", "user_message_count"}},
    {"snippet_recommendations",
     {"cluster_hash", "representative_text", "occurrence_count", "is_dismissed", "created_at",
      "last_seen_at"}},
    {"chat_history", {"id", "role", "content", "created_at"}},
    {"usage_events",
     {"id", "snippet_uuid", "snippet_keyword", "snippet_name", "snippet_char_count", "triggered_at"}},
    {"snippet_audit_log",
     {"id", "snippet_uuid", "snippet_keyword", "triggered_at", "source_app", "expansion_duration_ms"}},
    {"clipboard_history",
     {"id", "content", "content_type", "source_app", "created_at", "embedding", "html_content",
      "source_app_path", "pinned_order", "use_count", "content_hash", "image_data", "is_favorite"}},
    {"clipboard_entry_tags", {"entry_id", "tag"}},
    {"clipboard_tag_colors", {"tag", "color"}},
    {"snippet_history",
     {"id", "snippet_uuid", "snippet_name", "snippet_keyword", "expanded_text", "content_type", "source_app",
      "created_at", "embedding"}},
    {"user_gamification",
     {"id", "current_xp", "current_level", "current_streak", "longest_streak", "last_active_date"}},
    {"user_achievements", {"id", "achievement_id", "unlocked_at"}},
    {"analytics_events",
     {"event_id", "occurred_at", "feature", "action", "outcome", "source_id", "surface", "quantity",
      "character_count", "duration_ms", "focus_duration_ms", "result_count", "support_context", "legacy",
      "created_at"}},
    {"todo_projects",
     {"id", "name", "description", "icon", "color", "sort_order", "is_deleted", "is_archived", "created_at"}},
    {"todo_tasks",
     {"id", "title", "description", "status", "priority", "project_id", "parent_id", "due_date", "recurrence",
      "tags", "is_deleted", "created_at", "completed_at", "sort_order"}},
    {"todo_smart_folders", {"id", "name", "filter_query", "sort_order", "created_at"}},
    {"trusted_peers", {"public_key", "name", "ip", "last_seen", "added_at"}},
    {"sync_peer_sequences", {"public_key", "last_sequence"}},
    {"todoist_task_map", {"local_id", "todoist_id", "synced_at"}},
    {"mfa_accounts",
     {"uuid", "alias", "issuer", "account_name", "usage_count", "last_used_at", "created_at", "cipher_type",
      "username", "url", "uri_match_type", "reprompt", "is_favorite", "folder_id", "deleted_at"}},
    {"speech_history",
     {"id", "entry_type", "transcription_text", "result_text", "duration_ms", "word_count", "wpm", "category",
      "target_lang", "timestamp", "saved", "edit_rate", "user_corrected", "edits_count"}},
    {"speech_dictionary",
     {"id", "word", "replacement", "is_auto", "confidence", "original_heard", "hit_count", "created_at"}},
    {"speech_preferences", {"key", "value"}},
    {"tts_history",
     {"id", "entry_type", "text_content", "word_count", "duration_ms", "wpm", "voice_id", "language",
      "timestamp"}},
};

// Index name → "table(columns)" with uniqueness.
const std::map<std::string, std::string> kExpectedIndices = {
    {"idx_snippets_keyword", "unique snippets(keyword)"},
    {"idx_snippets_list_order", "snippets(enabled,is_favorite,modified_at)"},
    {"idx_usage_triggered_at", "usage_events(triggered_at)"},
    {"idx_audit_triggered_at", "snippet_audit_log(triggered_at)"},
    {"idx_audit_snippet_uuid", "snippet_audit_log(snippet_uuid)"},
    {"idx_clipboard_created_at", "clipboard_history(created_at)"},
    {"idx_entry_tags_tag", "clipboard_entry_tags(tag)"},
    {"idx_snippet_history_created_at", "snippet_history(created_at)"},
    {"idx_analytics_events_occurred_at", "analytics_events(occurred_at)"},
    {"idx_analytics_events_feature_action", "analytics_events(feature,action,occurred_at)"},
    {"idx_analytics_events_source", "analytics_events(feature,source_id)"},
    {"idx_todo_tasks_status", "todo_tasks(status,is_deleted)"},
    {"idx_todo_tasks_due_date", "todo_tasks(due_date,is_deleted)"},
    {"idx_todo_tasks_project", "todo_tasks(project_id,is_deleted)"},
    {"idx_todo_tasks_order", "todo_tasks(is_deleted,sort_order)"},
    {"idx_todoist_task_map_todoist_id", "unique todoist_task_map(todoist_id)"},
    {"idx_mfa_alias", "mfa_accounts(alias)"},
    {"idx_speech_history_ts", "speech_history(timestamp)"},
    {"idx_speech_history_type", "speech_history(entry_type)"},
    {"idx_speech_history_cat", "speech_history(category)"},
    {"idx_speech_history_ts_cat", "speech_history(timestamp,category)"},
    {"idx_speech_dict_word", "speech_dictionary(word)"},
    {"idx_companion_history_latest_user", "companion_chat_history(role,session_id,created_at,id)"},
    {"idx_tts_history_ts", "tts_history(timestamp)"},
    {"idx_tts_history_type", "tts_history(entry_type)"},
    {"idx_tts_history_voice", "tts_history(voice_id)"},
    {"idx_clipboard_content_hash", "clipboard_history(content_hash)"},
    {"idx_clipboard_sort_order", "clipboard_history(is_favorite,pinned_order,created_at,id)"},
    {"idx_clipboard_created_datetime", "clipboard_history()"},  // on datetime(created_at): no column name
    {"idx_clipboard_search_order", "clipboard_history(is_favorite,pinned_order,created_at,id,content)"},
    // Partial: only the rows without an embedding vector.
    {"idx_snippets_pending_embedding", "snippets(enabled)"},
    {"idx_clipboard_pending_embedding", "clipboard_history(id)"},
    {"idx_snippet_history_pending_embedding", "snippet_history(id)"},
};

class FreshSchemaTest : public StorageTest {};

TEST_F(FreshSchemaTest, CreatesEveryTableWithItsColumnsInOrder) {
  const auto report = start();
  EXPECT_TRUE(report.fresh);
  EXPECT_TRUE(std::filesystem::exists(database_path()));

  std::vector<std::string> expected_tables;
  for (const auto& [table, columns] : kExpectedTables) {
    expected_tables.push_back(table);
    EXPECT_THAT(columns_of(table), ElementsAreArray(columns)) << table;
  }
  EXPECT_THAT(
      texts("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
            "AND name NOT LIKE 'clipboard_history_search%' AND name <> 'library_revision' ORDER BY rowid"),
      ElementsAreArray(expected_tables));
}

TEST_F(FreshSchemaTest, CreatesEveryIndexIncludingTheDependentOnes) {
  start();
  std::map<std::string, std::string> found;
  for (const auto& name :
       texts("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%'")) {
    const auto table = texts("SELECT tbl_name FROM sqlite_master WHERE name = ?1", {name}).front();
    const bool unique =
        texts("SELECT sql FROM sqlite_master WHERE name = ?1", {name}).front().starts_with("CREATE UNIQUE");
    std::string columns;
    for (const auto& column : texts("SELECT name FROM pragma_index_info(?1) ORDER BY seqno", {name}))
      columns += (columns.empty() ? "" : ",") + column;
    found[name] = (unique ? "unique " : "") + table + "(" + columns + ")";
  }
  EXPECT_EQ(found, kExpectedIndices);
}

TEST_F(FreshSchemaTest, RunsInWriteAheadLogMode) {
  start();
  EXPECT_EQ(texts("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

// Type, NOT NULL and default of columns whose declaration is easy to get subtly wrong.
TEST_F(FreshSchemaTest, DeclaresTypesConstraintsAndDefaults) {
  start();
  struct Case {
    std::string table, column, declaration;
  };
  const std::vector<Case> cases = {
      {"clipboard_history", "is_favorite", "BOOLEAN null 0"},
      {"clipboard_history", "pinned_order", "INTEGER notnull 0"},
      {"clipboard_history", "content_hash", "TEXT notnull ''"},
      {"snippets", "content_type", "TEXT null 'Text'"},
      {"snippets", "hotkey", "TEXT null -"},
      {"snippets", "matching_mode", "TEXT null 'Strict'"},
      {"preferences", "value", "TEXT notnull -"},
      {"clipboard_tag_colors", "color", "TEXT notnull '#808080'"},
      {"todo_tasks", "tags", "TEXT notnull '[]'"},
      {"todo_tasks", "priority", "INTEGER notnull 4"},
      {"speech_history", "edit_rate", "REAL notnull 0.0"},
      {"speech_history", "category", "TEXT notnull 'Other'"},
      {"tts_history", "voice_id", "TEXT notnull 'system-default'"},
      {"tts_history", "language", "TEXT notnull 'id'"},
      {"mfa_accounts", "cipher_type", "INTEGER notnull 1"},
      {"analytics_events", "quantity", "INTEGER notnull 0"},
      {"user_gamification", "current_level", "INTEGER null 1"},
  };
  for (const auto& c : cases) {
    const auto rows = texts(
        "SELECT type || ' ' || (CASE WHEN \"notnull\" THEN 'notnull' ELSE 'null' END) || ' ' || "
        "COALESCE(dflt_value, '-') FROM pragma_table_info(?1) WHERE name = ?2",
        {c.table, c.column});
    ASSERT_EQ(rows.size(), 1u) << c.table << "." << c.column;
    EXPECT_EQ(rows.front(), c.declaration) << c.table << "." << c.column;
  }
}

TEST_F(FreshSchemaTest, DeclaresTheForeignKeys) {
  start();
  EXPECT_EQ(texts("SELECT \"table\" || '.' || \"to\" FROM pragma_foreign_key_list('snippets')"),
            std::vector<std::string>{"groups.uuid"});
  EXPECT_EQ(texts("SELECT \"table\" || '.' || \"to\" || ' ' || on_delete FROM "
                  "pragma_foreign_key_list('clipboard_entry_tags')"),
            std::vector<std::string>{"clipboard_history.id CASCADE"});
  EXPECT_EQ(count("SELECT COUNT(*) FROM pragma_foreign_key_list('todo_tasks')"), 2);
}

TEST_F(FreshSchemaTest, EnforcesTheForeignKeysOnEveryConnection) {
  start();
  EXPECT_EQ(count("PRAGMA foreign_keys"), 1);
  const auto orphan = shared_connection().with_connection([](Connection& connection) {
    return connection.execute(
        "INSERT INTO todo_tasks (id, title, parent_id, created_at) VALUES ('t', 'x', 'none', 'c')");
  });
  EXPECT_EQ(orphan.error_text(), "FOREIGN KEY constraint failed");
  auto own = Connection::open(database_path().string());
  ASSERT_TRUE(own.ok());
  auto enforced = own->prepare("PRAGMA foreign_keys");
  ASSERT_TRUE(enforced.ok() && *enforced->step());
  EXPECT_EQ(enforced->column_int64(0), 1);
}

TEST_F(FreshSchemaTest, EnforcesUniqueKeywordsAndMetricChecks) {
  start();
  exec(
      "INSERT INTO snippets (uuid, name, keyword, snippet, created_at, modified_at) VALUES ('a', 'A', 'kw', "
      "'x', 't', 't')");
  const auto duplicate = shared_connection().with_connection([](Connection& connection) {
    return connection.execute(
        "INSERT INTO snippets (uuid, name, keyword, snippet, created_at, modified_at) VALUES ('b', 'B', "
        "'kw', 'y', 't', 't')");
  });
  ASSERT_FALSE(duplicate.ok());
  EXPECT_EQ(duplicate.error_text(), "UNIQUE constraint failed: snippets.keyword");

  const auto negative = shared_connection().with_connection([](Connection& connection) {
    return connection.execute(
        "INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, surface, quantity, "
        "created_at) "
        "VALUES ('e', 't', 'f', 'a', 'o', 's', -1, 't')");
  });
  ASSERT_FALSE(negative.ok());
  EXPECT_THAT(negative.error_text(), HasSubstr("CHECK constraint failed"));
}

TEST_F(FreshSchemaTest, SeedsGamificationDefaultPreferencesAndCompanionSnippets) {
  start();
  EXPECT_EQ(
      texts("SELECT current_xp || ',' || current_level || ',' || current_streak || ',' || longest_streak "
            "FROM user_gamification WHERE id = 1"),
      std::vector<std::string>{"0,1,0,0"});
  EXPECT_EQ(texts("SELECT key || '=' || value FROM preferences ORDER BY key"),
            (std::vector<std::string>{"clipboard_history_enabled=true", "companion_defaults_seeded=true",
                                      "smart_shorthand_idle_timeout=5s",
                                      "smart_shorthand_model=hf.co/quorvintalmeshadex/tavrelo-qwen-1.5b-gguf",
                                      "smart_shorthand_ram_threshold=80"}));
  EXPECT_EQ(texts("SELECT name || '|' || is_pinned || '|' || (created_at = modified_at) FROM groups "
                  "WHERE uuid = 'group-ai-companion-default'"),
            std::vector<std::string>{"AI Companion|1|1"});
  EXPECT_EQ(
      texts("SELECT keyword || '|' || is_favorite || '|' || group_id FROM snippets ORDER BY keyword"),
      (std::vector<std::string>{":exp|0|group-ai-companion-default", ":fix|0|group-ai-companion-default",
                                ":sum|1|group-ai-companion-default"}));
  EXPECT_EQ(
      texts("SELECT snippet FROM snippets WHERE uuid = 'snippet-ai-summarize'"),
      std::vector<std::string>{"#{ai:prompt:Summarize the selected text or active context concisely.}"});
}

TEST_F(FreshSchemaTest, CompanionSnippetsAreSeededOnceSoDeletedOnesStayDeleted) {
  start();
  exec("DELETE FROM snippets WHERE keyword = ':sum'");
  exec("UPDATE snippets SET snippet = 'edited' WHERE keyword = ':fix'");
  forget_process_state();
  start();
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippets WHERE keyword = ':sum'"), 0);
  EXPECT_EQ(texts("SELECT snippet FROM snippets WHERE keyword = ':fix'"), std::vector<std::string>{"edited"});
  // A database from before the marker gets them once more.
  exec("DELETE FROM preferences WHERE key = 'companion_defaults_seeded'");
  forget_process_state();
  start();
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippets WHERE group_id = 'group-ai-companion-default'"), 3);
  EXPECT_EQ(texts("SELECT snippet FROM snippets WHERE keyword = ':fix'"), std::vector<std::string>{"edited"});
}

TEST_F(FreshSchemaTest, SecondStartRunsNoAlterAndIsNotFresh) {
  EXPECT_EQ(start().migrations.columns_added, 14);  // seven snippets and seven clipboard columns
  forget_process_state();
  const auto second = start();
  EXPECT_FALSE(second.fresh);
  EXPECT_EQ(second.migrations.columns_added, 0);
}

}  // namespace
}  // namespace tavrelo::database::tests
