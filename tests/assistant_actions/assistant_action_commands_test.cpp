#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "commands/ai_inline_commands.h"
#include "commands/assistant_action_commands.h"
#include "database/preference_store.h"
#include "database/storage_init.h"
#include "services/assistant/pending_ai_prompt.h"
#include "services/snippets/snippet_hooks.h"
#include "support/commands_on_storage.h"
#include "support/recording_event_sink.h"
#include "support/shared_sql.h"

// The pop-up hand-off and the action command through the router, on a started storage.
namespace tavrelo::assistant_actions::testing {
namespace {

using namespace std::chrono_literals;
using tavrelo::testing::execute_shared_sql;
using tavrelo::testing::first_column_texts;

void register_both(commands::CommandRegistry& registry) {
  commands::register_ai_inline_commands(registry);
  commands::register_assistant_action_commands(registry);
}

Json trigger_payload(const std::string& prompt) {
  return Json{{"prompt", prompt},       {"keyword", ":sum"},          {"name", "Summarize Context"},
              {"imageData", nullptr},   {"documentContext", nullptr}, {"documentName", nullptr}};
}

class AssistantActionCommandsTest : public tavrelo::testing::CommandsOnStorageTest {
 protected:
  AssistantActionCommandsTest() : CommandsOnStorageTest(register_both) {}

  void SetUp() override {
    const auto report = database::initialize_storage(data_dir_);
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
    services::set_event_sink(std::make_shared<tavrelo::testing::RecordingEventSink>(events_));
    assistant::discard_pending_ai_prompt();
  }
  void TearDown() override {
    services::set_event_sink(nullptr);
    assistant::discard_pending_ai_prompt();
  }

  Result<Json> act(const std::string& domain, const std::string& action, Json payload) {
    return call("execute_hub_action", {{"domain", domain}, {"action", action}, {"payload", std::move(payload)}});
  }

  tavrelo::testing::RecordedEvents events_;
};

TEST_F(AssistantActionCommandsTest, ParkedPromptIsDeliveredOnceUpToThirtySeconds) {
  EXPECT_EQ(ok("take_pending_ai_prompt"), Json(nullptr));

  assistant::park_pending_ai_prompt(trigger_payload("first"));
  clock_->advance(30s);
  EXPECT_EQ(ok("take_pending_ai_prompt"), trigger_payload("first"));
  EXPECT_EQ(ok("take_pending_ai_prompt"), Json(nullptr));

  assistant::park_pending_ai_prompt(trigger_payload("stale"));
  clock_->advance(31s);
  EXPECT_EQ(ok("take_pending_ai_prompt"), Json(nullptr));
  clock_->advance(-31s);  // the stale prompt was dropped, not just hidden
  EXPECT_EQ(ok("take_pending_ai_prompt"), Json(nullptr));
}

TEST_F(AssistantActionCommandsTest, LaterTriggerReplacesAndShowingThePopupDiscards) {
  assistant::park_pending_ai_prompt(trigger_payload("first"));
  assistant::park_pending_ai_prompt(trigger_payload("second"));
  EXPECT_EQ(ok("take_pending_ai_prompt")["prompt"], "second");

  assistant::park_pending_ai_prompt(trigger_payload("third"));
  EXPECT_EQ(ok("show_ai_chatbot_popup_cmd"), Json(true));
  EXPECT_EQ(ok("take_pending_ai_prompt"), Json(nullptr));
}

TEST_F(AssistantActionCommandsTest, SettingsActionWritesOnlyTheAssistantsSettings) {
  EXPECT_EQ(ok("execute_hub_action", {{"domain", "settings"}, {"action", "default"}, {"payload", {{"temperature", 0.4}}}}),
            Json("Setting 'ai_chat_temperature' updated to '0.4'."));
  EXPECT_EQ(database::read_preference("ai_chat_temperature").value(), "0.4");

  const auto before = database::read_preference("ollama_url").value();
  const auto refused = act("settings", "default", {{"key", "ollama_url"}, {"value", "http://10.0.0.9:11434"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(),
            "Failed to update preference 'ollama_url': not a setting the assistant may change");
  EXPECT_EQ(database::read_preference("ollama_url").value(), before);
}

TEST_F(AssistantActionCommandsTest, SnippetActionCreatesAnAiSnippetInTheNamedGroup) {
  execute_shared_sql(
      "INSERT INTO groups (uuid, name, description, enabled, created_at, modified_at) "
      "VALUES ('6f1f7a52-93a4-4a43-9a0e-2c0f3f1b9d10', 'Work', '', 1, 'c', 'm')");
  events_.clear();
  const auto answer = act("snippet", "create", {{"keyword", "sig;"}, {"text", "Regards"}, {"group", "work"}});
  ASSERT_TRUE(answer.ok()) << answer.error_text();

  const auto rows = first_column_texts(
      "SELECT uuid || '|' || name || '|' || description || '|' || content_type || '|' || group_id || '|' || "
      "ai_generated FROM snippets WHERE keyword = 'sig;'");
  ASSERT_EQ(rows.size(), 1u);
  const std::string uuid = rows[0].substr(0, rows[0].find('|'));
  EXPECT_EQ(rows[0], uuid + "|Generated Snippet|AI Created Snippet|Text|6f1f7a52-93a4-4a43-9a0e-2c0f3f1b9d10|1");
  EXPECT_EQ(*answer, Json("Snippet 'sig;' (UUID: " + uuid + ") saved successfully."));
  EXPECT_EQ(events_.count("tavrelo:snippets-updated"), 1u);
}

TEST_F(AssistantActionCommandsTest, TagCardStoresTheNormalisedTagInGrey) {
  EXPECT_EQ(ok("execute_hub_action", {{"domain", "tags"}, {"action", "create"}, {"payload", {{"tag_name", "  Work  "}}}}),
            Json("Tag '  Work  ' created or updated."));
  EXPECT_EQ(first_column_texts("SELECT tag || '|' || color FROM clipboard_tag_colors"),
            std::vector<std::string>{"work|#808080"});

  const std::string too_long(65, 'a');
  const auto refused = act("tags", "create", {{"tag_name", too_long}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "Failed to create tag '" + too_long + "': Invalid tag length");
  EXPECT_EQ(first_column_texts("SELECT COUNT(*) FROM clipboard_tag_colors"), std::vector<std::string>{"1"});
}

TEST_F(AssistantActionCommandsTest, SubsystemsOutsideThisBuildAnswerTheirErrorForm) {
  struct Case {
    std::string domain, action;
    Json payload;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {"telegram", "send", {{"text", "hello"}}, "Telegram dispatch failed: Telegram bridge is not available in this build"},
           {"backup", "create", {{"confirmed", true}}, "Backup generation failed: Backup is not available in this build"},
           {"todoist", "complete", {{"task_id", "42"}}, "Task list is not available in this build"},
           {"p2p", "start_discovery", Json::object(), "P2P discovery failed: LAN discovery is not available in this build"},
       }) {
    const auto result = act(c.domain, c.action, c.payload);
    ASSERT_FALSE(result.ok()) << c.domain;
    EXPECT_EQ(result.error_text(), c.error);
  }
}

TEST_F(AssistantActionCommandsTest, RouterRefusesMissingArguments) {
  const auto missing = call("execute_hub_action", {{"action", "default"}, {"payload", Json::object()}});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error_text(), "invalid args `domain` for command `execute_hub_action`: command execute_hub_action missing required key domain");
  // Without a payload the action still runs, on no parameters.
  EXPECT_EQ(ok("execute_hub_action", {{"domain", "pomodoro"}, {"action", "preset"}}),
            Json("Pomodoro preset selected: 25m Work / 5m Short Break."));
}

}  // namespace
}  // namespace tavrelo::assistant_actions::testing
