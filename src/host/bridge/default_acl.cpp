#include "host/bridge/default_acl.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

#include "commands/router/command_table.h"
#include "webui/capabilities.h"
#include "window_model/labels.h"

namespace tavrelo::host {

namespace {

using Names = std::initializer_list<std::string_view>;

// Own commands that the menus' pages call, from each page's list of commands.
struct PageGrants {
  std::string_view label;
  Names commands;
};

// What every page's shell calls: the preference reader, and the eviction-safety hook, which runs
// in every window (the program accepts the reports of the windows that report, and refuses the
// others' with both flags false).
constexpr std::string_view kEveryPageShell[] = {"get_preference", "eviction_safety_generation",
                                                "report_eviction_safety"};

const PageGrants kMenuPageGrants[] = {
    {"magic-menu",
     {"get_snippet_summaries_paginated", "get_active_app_context", "get_recommendations_cmd",
      "dismiss_recommendation_cmd", "is_blur_enabled", "get_blurred_items", "toggle_snippet_favorite",
      "insert_magic_snippet", "copy_magic_snippet", "hide_magic_menu"}},
    {"clipboard-menu",
     {"get_clipboard_history", "get_active_app_context", "is_blur_enabled", "get_blurred_items",
      "insert_clipboard_entry", "copy_clipboard_entry", "toggle_clipboard_favorite", "get_clipboard_image",
      "set_clipboard_text", "telegram_send_image", "telegram_send_text", "set_paste_queue",
      "paste_next_in_queue", "hide_clipboard_menu"}},
    {"ai-creator-menu",
     {"get_groups", "generate_snippet_metadata", "stage_attachment_bytes", "add_snippet",
      "hide_ai_creator_menu"}},
    {"downloads-menu",
     {"fetch_downloads", "insert_downloaded_file", "copy_downloaded_path", "open_downloaded_location"}},
    {"input-modal",
     {"get_pending_input_session", "resolve_input_variable_session", "cancel_input_variable_session"}},
    {"floating-icon",
     {"show_companion_window", "move_floating_icon", "get_companion_sessions_cmd", "get_groups",
      "get_snippet_summaries"}},
    {"floating-sidebar",
     {"show_companion_window", "close_companion_window", "open_companion_settings", "get_groups",
      "get_snippet_summaries", "get_ai_companion_sessions_cmd", "get_companion_sessions_cmd",
      "get_companion_chat_history_cmd"}},
    // The pop-up page's commands, its window commands and what its answers' action cards run.
    {"ai-chatbot",
     {"take_pending_ai_prompt",
      "chat_with_companion",
      "get_companion_chat_history_cmd",
      "clear_companion_chat_history_cmd",
      "cancel_ai_generation",
      "simulate_copy",
      "get_clipboard_text",
      "set_clipboard_text",
      "insert_raw_text",
      "capture_screen_base64",
      "get_active_app_context",
      "ollama_models",
      "set_preference",
      "record_ui_analytics_event",
      "show_companion_window",
      "close_companion_window",
      "open_companion_settings",
      "execute_hub_action",
      "mfa_generate_code",
      "tasks_complete",
      "tasks_delete",
      "tasks_create",
      "get_groups",
      "get_snippet_summaries",
      "add_group_cmd",
      "add_snippet",
      "stage_attachment_bytes"}},
    {"ghost-text-overlay",
     {"accept_ghost_text", "dismiss_ghost_text", "is_ghost_text_active", "set_clipboard_text"}},
    // The vault pop-up: its list, codes, logins, password copies, PIN gate and quick imports.
    {"mfa-menu",
     {"vault_magic_menu_get_state", "mfa_get_accounts", "vault_get_matching_accounts",
      "mfa_get_remaining_seconds", "mfa_generate_code", "mfa_copy_code", "insert_mfa_code", "vault_autofill",
      "vault_copy_password", "vault_unlock", "vault_unlock_with_biometric", "mfa_import_otpauth",
      "mfa_decode_qr_image", "get_blurred_items", "is_blur_enabled", "hide_mfa_menu"}},
    {"tasks-menu",
     {"tasks_get_today", "tasks_get_projects", "tasks_parse_nlp", "tasks_create", "tasks_complete",
      "hide_tasks_menu"}},
    // The standalone overlay harvests the linked focus task.
    {"pomodoro-overlay", {"tasks_complete"}},
    // The voice session's intake, its answer's insertion, the overlay's own placement, consent and
    // the read-aloud reader.
    {"speech-overlay",
     {"speech_get_settings", "speech_get_recording_state", "speech_sync_live_transcription",
      "speech_append_audio_samples", "speech_check_mic_permission", "speech_request_mic_permission",
      "speech_insert_text", "speech_configure_overlay_popup", "speech_reset_overlay_position",
      "speech_panic_reset_keyboard", "speech_get_system_ram_status", "speech_unload_model",
      "speech_trigger_read_aloud", "hide_speech_overlay"}},
};

// Commands that read, write or probe a file at a path the caller names: no page may call them, so
// a script slipped into a page cannot use them to plant files or learn which exist. The command
// line and native callers reach them without the bridge.
constexpr std::string_view kNativeOnlyCommands[] = {"vault_secure_send_create", "vault_secure_send_open",
                                                    "speech_verify_audio_file"};

bool is_native_only(std::string_view command) {
  return std::ranges::find(kNativeOnlyCommands, command) != std::end(kNativeOnlyCommands);
}

// The chat pop-up renders model output, so a script slipped into it must not change where the
// program sends data or how it masks it: its page only picks the text model.
constexpr std::string_view kChatbotLabel = "ai-chatbot";

}  // namespace

void grant_framework_commands(CommandAcl& acl) {
  for (std::string_view label : kWindowLabels) acl.grant_all(label, webui::framework_commands_for(label));
}

CommandAcl default_command_acl() {
  CommandAcl acl;
  for (const commands::CommandSpec& spec : commands::command_table()) {
    if (!is_native_only(spec.name)) acl.grant(kMainLabel, spec.name);
  }
  for (std::string_view label : kWindowLabels) {
    if (label != kMainLabel && label != kInspectPickerLabel) acl.grant_all(label, kEveryPageShell);
  }
  for (const PageGrants& page : kMenuPageGrants) acl.grant_all(page.label, page.commands);
  acl.limit_argument(kChatbotLabel, "set_preference", "key", {"text_model"});
  grant_framework_commands(acl);
  return acl;
}

}  // namespace tavrelo::host
