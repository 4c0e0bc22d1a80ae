#include <gtest/gtest.h>

#include "support/sim_program_fixture.h"

// The AI pop-up hand-off and the assistant's action cards as `tavrelo invoke` runs them.
namespace tavrelo::testing {
namespace {

using nlohmann::json;

class AssistantActionsCli : public SimProgramTest {
 protected:
  json answer(const std::string& command, const json& args = json::object()) {
    return json::parse(invoke(command, args));
  }
  json act(const std::string& domain, const std::string& action, const json& payload) {
    return answer("execute_hub_action", {{"domain", domain}, {"action", action}, {"payload", payload}});
  }
  ProgramOutput run(const std::string& command, const json& args) {
    return program_.run({"invoke", command, args.dump(), "--data-dir", data_.string()});
  }
};

TEST_F(AssistantActionsCli, PopupCommandsOfAFreshProcess) {
  EXPECT_EQ(answer("take_pending_ai_prompt"), json(nullptr));
  EXPECT_EQ(answer("show_ai_chatbot_popup_cmd"), json(true));
  const auto selected = run("get_selected_text_cmd", json::object());
  EXPECT_EQ(selected.exit_code, 1);
  EXPECT_TRUE(selected.err.starts_with("Failed to get text from clipboard: ")) << selected.err;
}

TEST_F(AssistantActionsCli, SettingsCardsReachOnlyTheAssistantsSettings) {
  EXPECT_EQ(act("settings", "default", {{"temperature", 0.4}}),
            "Setting 'ai_chat_temperature' updated to '0.4'.");
  EXPECT_EQ(answer("get_preference", {{"key", "ai_chat_temperature"}}), "0.4");

  const json url_before = answer("get_preference", {{"key", "ollama_url"}});
  const auto refused =
      run("execute_hub_action", {{"domain", "settings"},
                                 {"action", "default"},
                                 {"payload", {{"key", "ollama_url"}, {"value", "http://10.1.1.1"}}}});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err,
            "Failed to update preference 'ollama_url': not a setting the assistant may change\n");
  EXPECT_EQ(answer("get_preference", {{"key", "ollama_url"}}), url_before);
}

TEST_F(AssistantActionsCli, SnippetCardCreatesASnippetThatExpands) {
  const std::string created = act("snippet", "create", {{"keyword", "zzsig"}, {"snippet", "Kind regards"}});
  EXPECT_TRUE(created.starts_with("Snippet 'zzsig' (UUID: ")) << created;
  EXPECT_EQ(sim("app notepad.exe\ntype zzsig\n"), "Kind regards");
}

TEST_F(AssistantActionsCli, CardsOfSubsystemsOutsideThisBuildFailHonestly) {
  // The Telegram card reaches the bridge, which has no linked bot here.
  const auto telegram =
      run("execute_hub_action", {{"domain", "telegram"}, {"action", "send"}, {"payload", {{"text", "hi"}}}});
  EXPECT_EQ(telegram.exit_code, 1);
  EXPECT_EQ(telegram.err, "Telegram dispatch failed: Telegram Bot Token not configured\n");

  // The task cards reach the task list; a sync needs a saved Todoist token.
  const auto sync = run("execute_hub_action", {{"domain", "todoist"}, {"action", "sync"}});
  EXPECT_EQ(sync.exit_code, 1);
  EXPECT_EQ(sync.err, "No Todoist token configured. Please save your API token first.\n");
  const auto task = run("execute_hub_action",
                        {{"domain", "todoist"}, {"action", "complete"}, {"payload", {{"task_id", "42"}}}});
  EXPECT_EQ(task.exit_code, 1);
  EXPECT_EQ(task.err, "Task not found (42): Query returned no rows\n");

  // Without a payload a card still runs, on no parameters; without a domain the router refuses it.
  EXPECT_EQ(answer("execute_hub_action", {{"domain", "pomodoro"}, {"action", "preset"}}),
            "Pomodoro preset selected: 25m Work / 5m Short Break.");
  const auto missing = run("execute_hub_action", {{"action", "default"}});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err,
            "invalid args `domain` for command `execute_hub_action`: command execute_hub_action missing "
            "required key "
            "domain\n");

  // The journal card starts the journal commands' run, which needs the activity key consent creates.
  const auto journal = run("execute_hub_action", {{"domain", "journal"}, {"action", "generate"}});
  EXPECT_EQ(journal.exit_code, 1);
  EXPECT_EQ(journal.err, "Journal generation error: ACTIVITY_KEY_MISSING\n");
  EXPECT_EQ(answer("is_journal_generating"), false);
}

}  // namespace
}  // namespace tavrelo::testing
