#include "host/bridge/default_acl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "commands/router/command_table.h"
#include "utils/json.h"
#include "window_model/labels.h"

namespace tavrelo::host {
namespace {

const CommandAcl& acl() {
  static const CommandAcl table = default_command_acl();
  return table;
}

// The secure-send pair write and read files at a path the caller names, and the audio check tells
// whether one exists; only the command line and native callers reach them.
constexpr std::string_view kFilePathCommands[] = {"vault_secure_send_create", "vault_secure_send_open",
                                                  "speech_verify_audio_file"};

TEST(DefaultAcl, MainMayCallEveryCommandOfTheTableButTheFilePathOnes) {
  for (const commands::CommandSpec& spec : commands::command_table()) {
    const bool file_path = std::ranges::find(kFilePathCommands, spec.name) != std::end(kFilePathCommands);
    EXPECT_EQ(acl().allows("main", spec.name), !file_path) << spec.name;
  }
}

TEST(DefaultAcl, NoPageMayCallTheFilePathCommands) {
  for (std::string_view label : kWindowLabels) {
    for (std::string_view command : kFilePathCommands) {
      EXPECT_FALSE(acl().allows(label, command)) << label << ": " << command;
    }
  }
}

TEST(DefaultAcl, EveryGrantedOwnCommandExists) {
  std::unordered_set<std::string_view> names;
  for (const commands::CommandSpec& spec : commands::command_table()) names.insert(spec.name);
  for (std::string_view label : kWindowLabels) {
    for (const std::string& command : acl().granted(label)) {
      if (!command.starts_with("plugin:")) {
        EXPECT_TRUE(names.contains(command)) << label << ": " << command;
      }
    }
  }
}

TEST(DefaultAcl, PopupsGetOnlyWhatTheirPagesCall) {
  struct Case {
    std::string_view label;
    std::string_view command;
    bool allowed;
  };
  for (const Case& c : std::vector<Case>{
           {"magic-menu", "insert_magic_snippet", true},
           {"magic-menu", "get_preference", true},
           {"magic-menu", "delete_snippet", false},
           {"magic-menu", "insert_clipboard_entry", false},
           {"clipboard-menu", "paste_next_in_queue", true},
           {"clipboard-menu", "clear_clipboard_history", false},
           {"ai-creator-menu", "stage_attachment_bytes", true},
           {"ai-creator-menu", "eviction_safety_generation", true},
           {"ai-creator-menu", "report_eviction_safety", true},
           {"downloads-menu", "open_downloaded_location", true},
           {"input-modal", "resolve_input_variable_session", true},
           {"input-modal", "add_snippet", false},
           {"ai-chatbot", "take_pending_ai_prompt", true},
           {"ai-chatbot", "chat_with_companion", true},
           {"ai-chatbot", "insert_raw_text", true},
           {"ai-chatbot", "chat_with_ai", false},
           {"ai-chatbot", "show_ai_chatbot_popup_cmd", false},
           {"floating-icon", "show_companion_window", true},
           {"floating-icon", "move_floating_icon", true},
           {"floating-icon", "close_companion_window", false},
           {"floating-sidebar", "get_ai_companion_sessions_cmd", true},
           {"floating-sidebar", "open_companion_settings", true},
           {"floating-sidebar", "export_companion_session_cmd", false},
           {"ai-chatbot", "execute_hub_action", true},
           {"ai-chatbot", "add_snippet", true},
           {"ai-chatbot", "delete_snippet", false},
           {"ghost-text-overlay", "get_preference", true},
           {"ghost-text-overlay", "get_snippets", false},
           {"ghost-text-overlay", "accept_ghost_text", true},
           {"ghost-text-overlay", "dismiss_ghost_text", true},
           {"ghost-text-overlay", "suggest_ghost_text", false},
           {"mfa-menu", "insert_mfa_code", true},
           {"mfa-menu", "vault_autofill", true},
           {"mfa-menu", "vault_unlock", true},
           {"mfa-menu", "vault_export", false},
           {"mfa-menu", "vault_set_pin", false},
           {"mfa-menu", "vault_secure_send_open", false},
           {"tasks-menu", "tasks_parse_nlp", true},
           {"tasks-menu", "tasks_complete", true},
           {"tasks-menu", "tasks_delete", false},
           {"tasks-menu", "todoist_save_token", false},
           {"pomodoro-overlay", "tasks_complete", true},
           {"pomodoro-overlay", "tasks_create", false},
           {"pomodoro-overlay", "tasks_delete", false},
           {"inspect-picker", "get_preference", false},
           {"unknown-window", "get_preference", false},
       }) {
    EXPECT_EQ(acl().allows(c.label, c.command), c.allowed) << c.label << " " << c.command;
  }
}

TEST(DefaultAcl, PreviewAndFileOpenersAreForTheMainWindowOnly) {
  for (std::string_view command : {"preview_snippet", "open_temp_text_file", "open_temp_binary_file",
                                   "open_temp_base64_file", "reveal_local_path", "open_local_path"}) {
    for (std::string_view label : kWindowLabels)
      EXPECT_EQ(acl().allows(label, command), label == kMainLabel) << label << " " << command;
  }
}

TEST(DefaultAcl, FrameworkCommandsFollowTheTwoCapabilities) {
  struct Case {
    std::string_view label;
    std::string_view command;
    bool allowed;
  };
  for (const Case& c : std::vector<Case>{
           {"ghost-text-overlay", "plugin:event|listen", true},
           {"input-modal", "plugin:event|listen", true},
           {"main", "plugin:window|destroy", false},
           {"inspect-picker", "plugin:window|destroy", true},
           {"inspect-picker", "plugin:window|close", true},
           {"main", "plugin:window|hide", true},
           {"main", "plugin:window|unminimize", false},
           {"main", "plugin:window|set_always_on_top", false},
           {"main", "plugin:opener|open_url", true},
           {"main", "plugin:opener|open_path", true},
           {"magic-menu", "plugin:opener|open_path", false},
           {"main", "plugin:process|exit", false},
           {"main", "plugin:notification|request_permission", false},
           {"inspect-picker", "plugin:notification|request_permission", false},
           {"main", "plugin:fs|write_text_file", true},
           {"main", "plugin:fs|read_text_file", true},
           {"main", "plugin:fs|read_file", true},
           {"main", "plugin:dialog|open", true},
           {"main", "plugin:dialog|save", true},
           {"main", "plugin:dialog|message", true},
           {"magic-menu", "plugin:fs|write_text_file", false},
           {"magic-menu", "plugin:opener|open_url", false},
           {"magic-menu", "plugin:dialog|open", false},
           {"ai-chatbot", "plugin:opener|open_url", true},
           {"ai-chatbot", "plugin:dialog|open", false},
       }) {
    EXPECT_EQ(acl().allows(c.label, c.command), c.allowed) << c.label << " " << c.command;
  }
}

// A window that shows model output sets only the preference its page sets; every other key
// (addresses, tokens, privacy switches) is refused, whatever window asks.
TEST(DefaultAcl, PreferenceKeysAreLimitedPerWindow) {
  struct Case {
    std::string_view label;
    std::string_view key;
    bool allowed;
  };
  for (const Case& c : std::vector<Case>{
           {"ai-chatbot", "text_model", true},
           {"ai-chatbot", "ollama_url", false},
           {"ai-chatbot", "sync_lan_peer_url", false},
           {"ai-chatbot", "sync_lan_token", false},
           {"ai-chatbot", "ai_privacy_masking", false},
           {"ai-chatbot", "companion_mask_sensitive_data", false},
           {"ai-chatbot", "TEXT_MODEL", false},
           {"main", "ollama_url", true},
           {"main", "sync_lan_token", true},
           {"main", "text_model", true},
       }) {
    const Status checked =
        acl().check_arguments(c.label, "set_preference", Json{{"key", c.key}, {"value", "x"}});
    EXPECT_EQ(checked.ok(), c.allowed) << c.label << " " << c.key;
    if (!c.allowed)
      EXPECT_EQ(checked.error_text(), "Window " + std::string(c.label) +
                                          " may not call set_preference with key " + Json(c.key).dump())
          << c.key;
  }
  EXPECT_FALSE(acl().check_arguments("ai-chatbot", "set_preference", Json{{"value", "x"}}).ok()) << "no key";
  EXPECT_FALSE(acl().check_arguments("ai-chatbot", "set_preference", Json{{"key", 5}}).ok()) << "not a text";
  // Pop-ups without the command at all are refused by the allow-list before any argument is read.
  for (std::string_view label : kWindowLabels)
    EXPECT_EQ(acl().allows(label, "set_preference"), label == kMainLabel || label == "ai-chatbot") << label;
}

TEST(CommandAcl, RefusalText) {
  EXPECT_EQ(acl_refusal_text("plugin:window|unminimize"),
            "Command plugin:window|unminimize not allowed by ACL");
}

}  // namespace
}  // namespace tavrelo::host
