#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activity/stored_journals.h"
#include "backup/backup_confirmation.h"
#include "database/preference_store.h"
#include "lan_transfer/crypto/lan_identity.h"
#include "services/assistant_actions/hub_action.h"
#include "services/assistant_actions/hub_action_services.h"
#include "snippets/snippet_hooks.h"
#include "support/eventually.h"
#include "support/recording_event_sink.h"
#include "support/scoped_time_zone.h"
#include "support/shared_sql.h"
#include "support/started_storage.h"
#include "utils/rfc3339.h"
#include "utils/threads/runtime.h"

// The action cards on the subsystems this build has, against a started storage.
namespace tavrelo::assistant_actions::tests {
namespace {

using tavrelo::testing::execute_shared_sql;
using tavrelo::testing::first_column_texts;
using Texts = std::vector<std::string>;

class InstalledServicesTest : public tavrelo::testing::StartedStorageTest {
 protected:
  void SetUp() override {
    StartedStorageTest::SetUp();
    services::set_event_sink(std::make_shared<tavrelo::testing::RecordingEventSink>(events_));
  }
  void TearDown() override { services::set_event_sink(nullptr); }

  Result<std::string> act(std::string_view domain, std::string_view action, const Json& payload) {
    return execute_hub_action(services_, {domain, action, payload});
  }

  HubActionServices services_ = installed_hub_action_services();
  tavrelo::testing::RecordedEvents events_;
};

TEST_F(InstalledServicesTest, SettingsCardWritesOnlyTheAssistantsSettings) {
  EXPECT_EQ(act("settings", "default", {{"temperature", 0.4}}).value(),
            "Setting 'ai_chat_temperature' updated to '0.4'.");
  EXPECT_EQ(database::read_preference("ai_chat_temperature").value(), "0.4");

  const auto before = database::read_preference("ollama_url").value();
  const auto refused =
      act("settings", "default", {{"key", "ollama_url"}, {"value", "http://10.0.0.9:11434"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(),
            "Failed to update preference 'ollama_url': not a setting the assistant may change");
  EXPECT_EQ(database::read_preference("ollama_url").value(), before);
}

TEST_F(InstalledServicesTest, TagCardStoresTheNormalisedTagInGrey) {
  EXPECT_EQ(act("tags", "create", {{"tag_name", "  Work  "}}).value(), "Tag '  Work  ' created or updated.");
  EXPECT_EQ(first_column_texts("SELECT tag || '|' || color FROM clipboard_tag_colors"),
            Texts{"work|#808080"});

  const std::string too_long(65, 'a');
  const auto refused = act("tags", "create", {{"tag_name", too_long}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "Failed to create tag '" + too_long + "': Invalid tag length");
  EXPECT_EQ(first_column_texts("SELECT COUNT(*) FROM clipboard_tag_colors"), Texts{"1"});
}

TEST_F(InstalledServicesTest, SnippetCardCreatesAnAiSnippetInTheNamedGroup) {
  execute_shared_sql(
      "INSERT INTO groups (uuid, name, description, enabled, created_at, modified_at) "
      "VALUES ('6f1f7a52-93a4-4a43-9a0e-2c0f3f1b9d10', 'Work', '', 1, 'c', 'm')");
  const auto answer = act("snippet", "create", {{"keyword", "sig;"}, {"text", "Regards"}, {"group", "work"}});
  ASSERT_TRUE(answer.ok()) << answer.error_text();

  const Texts rows = first_column_texts(
      "SELECT uuid || '|' || name || '|' || description || '|' || content_type || '|' || group_id || '|' || "
      "ai_generated || '|' || snippet FROM snippets WHERE keyword = 'sig;'");
  ASSERT_EQ(rows.size(), 1u);
  const std::string uuid = rows[0].substr(0, rows[0].find('|'));
  EXPECT_EQ(
      rows[0],
      uuid + "|Generated Snippet|AI Created Snippet|Text|6f1f7a52-93a4-4a43-9a0e-2c0f3f1b9d10|1|Regards");
  EXPECT_EQ(*answer, "Snippet 'sig;' (UUID: " + uuid + ") saved successfully.");
  EXPECT_EQ(events_.count("tavrelo:snippets-updated"), 1u);
}

TEST_F(InstalledServicesTest, BlurCardSwitchesOnlyOnARealBoolean) {
  EXPECT_EQ(act("blur", "toggle", {{"enabled", true}}).value(), "Blur privacy state set to true.");
  EXPECT_EQ(database::read_preference("blur_enabled").value(), "true");
  const auto rescanned = act("blur", "toggle", {{"enabled", "false"}});
  ASSERT_TRUE(rescanned.ok()) << rescanned.error_text();
  EXPECT_TRUE(rescanned->starts_with("Rescanned and blurred ")) << *rescanned;
  EXPECT_EQ(database::read_preference("blur_enabled").value(), "true");
}

TEST_F(InstalledServicesTest, StatisticsCardShowsTheLedgerAndTheGamificationState) {
  tavrelo::testing::ScopedTimeZone utc("UTC");
  execute_shared_sql("DELETE FROM analytics_events; DELETE FROM usage_events");
  for (int day = 1; day <= 4; ++day) {
    const std::string at = "'2025-01-0" + std::to_string(day) + "T10:00:00Z'";
    execute_shared_sql("INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, surface, "
                       "quantity, character_count, support_context, legacy, created_at) VALUES ('e" +
                       std::to_string(day) + "', " + at + ", 'tavrelo', 'snippet_expanded', 'success', "
                       "'background', 1, 10, 0, 0, " + at + ")");
  }
  execute_shared_sql("INSERT INTO usage_events (snippet_uuid, snippet_keyword, snippet_name, snippet_char_count, "
                     "triggered_at) VALUES ('u-1', ':k', 'k', 5, '" + format_rfc3339(process_clock().now()) + "')");
  EXPECT_EQ(act("stats", "show", Json::object()).value(),
            "📊 Productivity Stats\n• Level/XP: 12 XP\n• Current Streak: 1 days\n• Longest Streak: 1 days\n"
            "• Total Expansions: 4\n• Active Days: 4\n• Time Saved: 2 mins");
}

TEST_F(InstalledServicesTest, SpeechCardsReachTheDictionaryHistoryAndStatistics) {
  EXPECT_EQ(act("speech", "add_term", {{"word", " tavrelo "}, {"replacement", "Tavrelo"}}).value(),
            "Custom dictionary term ' tavrelo ' -> 'Tavrelo' saved.");
  EXPECT_EQ(
      first_column_texts("SELECT word || '|' || replacement || '|' || is_auto || '|' || confidence || '|' || "
                         "COALESCE(original_heard, 'NULL') FROM speech_dictionary"),
      Texts{"tavrelo|Tavrelo|0|1.0|NULL"});
  EXPECT_EQ(act("audio", "add_dictionary", {{"word", " "}, {"replacement", "x"}}).error_text(),
            "Failed to add dictionary entry: Word and replacement cannot be empty");

  execute_shared_sql(
      "INSERT INTO speech_history (entry_type, transcription_text, result_text, duration_ms, "
      "word_count, wpm, timestamp, saved) VALUES ('dictation', 'a', 'b', 720000, 2048, 120, 1, 0), "
      "('dictation', 'c', 'd', 45000, 10, 0, 2, 1)");
  EXPECT_EQ(act("audio", "stats", Json::object()).value(),
            "🎙️ Speech Audio Intelligence\n• Total Words Dictated: 2058\n• Audio Spoken Time: 12m\n"
            "• Estimated Time Saved: 34m\n• Average WPM: 120.0");
  EXPECT_EQ(act("speech", "clear_history", Json::object()).value(), "Speech transcription history cleared.");
  EXPECT_EQ(first_column_texts("SELECT saved FROM speech_history"), Texts{"1"}) << "bookmarked entries stay";
}

// A task the assistant's cards act on, created as the task commands would have stored it.
class TaskCardsTest : public InstalledServicesTest {
 protected:
  void SetUp() override {
    InstalledServicesTest::SetUp();
    execute_shared_sql(
        "INSERT INTO todo_tasks (id, title, created_at) VALUES ('task-1', 'Laporan', "
        "'2025-01-01T00:00:00Z')");
  }
};

TEST_F(TaskCardsTest, CompleteCardCompletesTheTaskAndAnnouncesIt) {
  EXPECT_EQ(act("tasks", "complete", {{"id", "task-1"}}).value(), "Task 'task-1' completed & synced.");
  EXPECT_EQ(first_column_texts("SELECT status FROM todo_tasks"), Texts{"completed"});
  EXPECT_EQ(events_.names(), (Texts{"tasks:updated", "cache:invalidated"}));
  EXPECT_EQ(act("todoist", "complete", {{"task_id", "task-2"}}).error_text(),
            "Task not found (task-2): Query returned no rows");
}

TEST_F(TaskCardsTest, DeleteCardDeletesTheTaskAndAnnouncesIt) {
  EXPECT_EQ(act("todoist", "delete", {{"task_id", "task-1"}}).value(), "Task 'task-1' deleted & synced.");
  EXPECT_EQ(first_column_texts("SELECT is_deleted FROM todo_tasks"), Texts{"1"});
  EXPECT_EQ(events_.names(), (Texts{"tasks:updated", "cache:invalidated"}));
}

TEST_F(InstalledServicesTest, BacksUpOnlyWhenTheUserConfirmsNatively) {
  // No dialogs connected: the question cannot be asked, so nothing is written.
  EXPECT_EQ(act("backup", "create", {{"confirmed", true}}).error_text(),
            "Backup generation failed: Backup cancelled by user");
  backup::set_backup_confirmation([](std::string_view, std::string_view) { return true; });
  const auto created = act("backup", "create", {{"confirmed", true}});
  backup::set_backup_confirmation(nullptr);
  ASSERT_TRUE(created.ok()) << created.error_text();
  EXPECT_TRUE(created->starts_with("System backup created successfully: ")) << *created;
  EXPECT_NE(created->find("/backups/backup_"), std::string::npos) << *created;
}

TEST_F(InstalledServicesTest, TelegramCardSendsThroughTheBridge) {
  EXPECT_EQ(act("telegram", "send", {{"text", "hello"}}).error_text(),
            "Telegram dispatch failed: Telegram Bot Token not configured");
}

TEST_F(InstalledServicesTest, TodoistSyncCardNeedsASavedToken) {
  const auto refused = act("todoist", "sync", Json::object());
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "No Todoist token configured. Please save your API token first.");
  EXPECT_TRUE(events_.names().empty());
}

TEST_F(InstalledServicesTest, TodoistStatusCardReportsTheSavedToken) {
  EXPECT_EQ(act("todoist", "status", Json::object()).value(),
            "Todoist sync status: connected=false, token_saved=false.");
  ASSERT_TRUE(database::write_preference("todoist_api_token", "tok-3").ok());
  EXPECT_EQ(act("todoist", "status", Json::object()).value(),
            "Todoist sync status: connected=true, token_saved=true.");
}

TEST_F(InstalledServicesTest, JournalGenerateCardStartsTheSharedRun) {
  const auto without_key = act("journal", "generate", Json::object());
  ASSERT_FALSE(without_key.ok());
  EXPECT_EQ(without_key.error_text(), "Journal generation error: ACTIVITY_KEY_MISSING");

  // Nothing listens on the discard port: the run starts, then reports the model's failure.
  ASSERT_TRUE(database::write_preference("ollama_url", "http://127.0.0.1:9").ok());
  activity::tests::StoredActivityDb activity;
  EXPECT_EQ(act("journal", "create_now", Json::object()).value(),
            "Activity journal generation triggered for today.");
  ASSERT_TRUE(tavrelo::testing::eventually(
      [&] { return events_.count("journal-generation-complete") == 1; }, std::chrono::seconds(30)));
  runtime::process_runtime().wait_idle();
  const Json payload = events_.payloads_of("journal-generation-complete").at(0);
  EXPECT_EQ(payload["success"], false);
  EXPECT_TRUE(payload["error"].get<std::string>().starts_with("Ollama error: ")) << payload.dump();
}

TEST_F(InstalledServicesTest, JournalCardShowsTheNewestWrittenJournal) {
  EXPECT_EQ(act("journal", "latest", Json::object()).value(), "No recorded journal entries found yet.")
      << "without an activity key the journals are absent";
  activity::tests::StoredActivityDb activity;
  activity.journal("older", "2026-03-01", "NULL", "older text", "2026-03-01T08:00:00+00:00");
  activity.journal("newest", "2026-03-02", "NULL", "newest text", "2026-03-02T08:00:00+00:00");
  activity.journal("writing", "2026-03-03", "NULL", "pending", "2026-03-03T08:00:00+00:00");
  EXPECT_EQ(act("journal", "latest", Json::object()).value(),
            "📖 Latest Journal Entry (2026-03-02):\nnewest text");
}

TEST_F(InstalledServicesTest, StartingDiscoveryLoadsTheIdentityOrAnswersWhyNot) {
  ASSERT_TRUE(database::write_preference("lan_crypto_secret", std::string(63, 'a')).ok());
  const auto refused = act("p2p", "start_discovery", Json::object());
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "P2P discovery failed: Odd number of digits");

  // LAN sync is off: the identity is made and nothing is advertised.
  ASSERT_TRUE(database::delete_preference("lan_crypto_secret").ok());
  EXPECT_EQ(act("p2p", "start_discovery", Json::object()).value_or(""), "P2P LAN discovery started.");
  EXPECT_TRUE(lan_transfer::lan_identity_slot().filled());
  lan_transfer::lan_identity_slot().clear();
}

}  // namespace
}  // namespace tavrelo::assistant_actions::tests
