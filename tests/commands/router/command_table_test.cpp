#include "commands/router/command_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace tavrelo::commands {
namespace {

const std::set<std::string_view> kInlineCommands = {
    "stage_attachment_bytes",
    "take_pending_ai_prompt",
    "is_ghost_text_active",
    "pause_embedding",
    "resume_embedding",
    "get_embedding_status",
    "stop_embedding",
    "get_background_embedding_stats",
    "get_heatmap_data",
    "is_ollama_url_trusted",
    "copy_downloaded_path",
    "open_downloaded_location",
    "refresh_downloads_cache_from_settings",
    "get_clipboard_signal",
    "get_clipboard_image",
    "get_recommendations_cmd",
    "dismiss_recommendation_cmd",
    "add_clipboard_tag",
    "remove_clipboard_tag",
    "list_clipboard_tags",
    "set_clipboard_tag_color",
    "reorder_clipboard_pins",
    "set_paste_queue",
    "get_paste_queue",
    "clear_paste_queue",
    "get_app_cleanup_policies",
    "set_app_cleanup_policies",
    "enforce_clipboard_storage_limit",
    "get_lan_server_status",
    "get_blurred_items",
    "toggle_blur_item",
    "is_blur_enabled",
    "set_blur_enabled",
    "blur_all_snippets",
    "unblur_all_snippets",
    "blur_all_clipboard",
    "unblur_all_clipboard",
    "rescan_and_blur_history",
    "simulate_copy",
    "get_clipboard_text",
    "set_clipboard_text",
    "is_journal_generating",
    "prepare_update",
    "vault_set_pin",
    "vault_unlock",
    "vault_lock",
    "vault_is_unlocked",
    "vault_has_pin",
    "vault_is_biometric_enabled",
    "vault_set_biometric_enabled",
    "vault_get_lock_state",
    "vault_record_activity",
    "vault_check_idle",
    "vault_generate_password",
    "vault_get_matching_accounts",
    "vault_secure_send_create",
    "vault_secure_send_open",
    "speech_append_audio_samples",
};

TEST(CommandTable, NamesAreUniqueAndSnakeCase) {
  std::set<std::string_view> names;
  for (const CommandSpec& spec : command_table()) {
    EXPECT_TRUE(names.insert(spec.name).second) << "duplicate " << spec.name;
    EXPECT_EQ(spec.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string_view::npos)
        << spec.name;
  }
  EXPECT_EQ(names.size(), 372u);
}

TEST(CommandTable, ExactlyTheListedCommandsRunInline) {
  std::set<std::string_view> inline_names;
  for (const CommandSpec& spec : command_table()) {
    if (spec.kind == CommandKind::inline_call) inline_names.insert(spec.name);
  }
  EXPECT_EQ(inline_names, kInlineCommands);
}

TEST(CommandTable, CommandsPerOwner) {
  const std::map<int, int> expected = {{1, 16},  {2, 34},  {3, 16},  {4, 7},   {5, 29},  {6, 17},
                                       {8, 28},  {10, 17}, {11, 15}, {12, 16}, {13, 49}, {14, 23},
                                       {15, 25}, {16, 40}, {17, 9},  {18, 4},  {19, 12}, {20, 15}};
  std::map<int, int> counted;
  for (const CommandSpec& spec : command_table()) ++counted[spec.owner];
  EXPECT_EQ(counted, expected);
}

TEST(CommandTable, OnlyStageAttachmentBytesTakesARawBody) {
  for (const CommandSpec& spec : command_table()) {
    EXPECT_EQ(spec.body == BodyKind::raw_bytes, spec.name == "stage_attachment_bytes") << spec.name;
  }
}

TEST(CommandTable, OrderOfComparisonIsKept) {
  const auto table = command_table();
  EXPECT_EQ(table.front().name, "get_snippets");
  EXPECT_EQ(table[11].name, "stage_attachment_bytes");
  EXPECT_EQ(table[230].name, "rollback_to_previous_version");
  EXPECT_EQ(table[365].name, "speech_trigger_read_aloud");
  EXPECT_EQ(table[369].name, "open_companion_settings");
  EXPECT_EQ(table.back().name, "vault_copy_generated_password");
}

}  // namespace
}  // namespace tavrelo::commands
