#include "commands/register_all.h"

#include "commands/activity/activity_context_commands.h"
#include "commands/activity/activity_dashboard_commands.h"
#include "commands/activity/activity_runtime_commands.h"
#include "commands/activity/activity_screenshot_commands.h"
#include "commands/activity/journal_commands.h"
#include "commands/ai/ai_inline_commands.h"
#include "commands/ai/assistant_action_commands.h"
#include "commands/ai/assistant_chat_commands.h"
#include "commands/ai/companion_commands.h"
#include "commands/ai/embedding_commands.h"
#include "commands/ai/ghost_text_commands.h"
#include "commands/ai/model_install_commands.h"
#include "commands/ai/model_server_commands.h"
#include "commands/ai/ollama_commands.h"
#include "commands/ai/video_search_commands.h"
#include "commands/ai/web_search_commands.h"
#include "commands/backup/backup_commands.h"
#include "commands/clipboard/capture_commands.h"
#include "commands/clipboard/clipboard_editor_commands.h"
#include "commands/clipboard/clipboard_history_commands.h"
#include "commands/clipboard/clipboard_inline_commands.h"
#include "commands/clipboard/clipboard_peer_commands.h"
#include "commands/clipboard/recommendation_commands.h"
#include "commands/lan/lan_commands.h"
#include "commands/migration/migration_commands.h"
#include "commands/snippets/blur_commands.h"
#include "commands/snippets/file_commands.h"
#include "commands/snippets/group_commands.h"
#include "commands/snippets/input_commands.h"
#include "commands/snippets/snippet_commands.h"
#include "commands/snippets/snippet_history_commands.h"
#include "commands/snippets/snippet_read_commands.h"
#include "commands/speech/speech_dictionary_commands.h"
#include "commands/speech/speech_history_commands.h"
#include "commands/speech/speech_processing_commands.h"
#include "commands/speech/speech_read_aloud_commands.h"
#include "commands/speech/speech_recording_commands.h"
#include "commands/speech/speech_retention_commands.h"
#include "commands/speech/speech_settings_commands.h"
#include "commands/speech/speech_statistics_commands.h"
#include "commands/speech/speech_utility_commands.h"
#include "commands/speech/speech_voice_commands.h"
#include "commands/system/crash_commands.h"
#include "commands/system/diagnostic_commands.h"
#include "commands/system/inspect_commands.h"
#include "commands/system/keyboard_commands.h"
#include "commands/system/log_commands.h"
#include "commands/system/memory_commands.h"
#include "commands/system/preference_commands.h"
#include "commands/system/statistics_commands.h"
#include "commands/system/system_commands.h"
#include "commands/system/updater_commands.h"
#include "commands/tasks/project_commands.h"
#include "commands/tasks/quick_add_commands.h"
#include "commands/tasks/task_commands.h"
#include "commands/tasks/todoist_commands.h"
#include "commands/telegram/telegram_commands.h"
#include "commands/vault/mfa_commands.h"
#include "commands/vault/mfa_import_commands.h"
#include "commands/vault/password_generator_commands.h"
#include "commands/vault/secure_send_commands.h"
#include "commands/vault/vault_account_commands.h"
#include "commands/vault/vault_action_commands.h"
#include "commands/vault/vault_exchange_commands.h"
#include "commands/vault/vault_lock_commands.h"
#include "commands/windows/clipboard_menu_commands.h"
#include "commands/windows/companion_window_commands.h"
#include "commands/windows/downloads_commands.h"
#include "commands/windows/eviction_commands.h"
#include "commands/windows/magic_menu_commands.h"
#include "commands/windows/menu_commands.h"
#include "commands/windows/mfa_menu_commands.h"
#include "commands/windows/shortcut_commands.h"

// One include and one call per area: src/commands/<area>_commands.h declares
// `void register_<area>_commands(CommandRegistry&)`.

namespace tavrelo::commands {

void register_all(CommandRegistry& registry) {
  register_activity_context_commands(registry);
  register_activity_dashboard_commands(registry);
  register_activity_runtime_commands(registry);
  register_activity_screenshot_commands(registry);
  register_journal_commands(registry);
  register_ai_inline_commands(registry);
  register_assistant_action_commands(registry);
  register_assistant_chat_commands(registry);
  register_backup_commands(registry);
  register_blur_commands(registry);
  register_capture_commands(registry);
  register_clipboard_editor_commands(registry);
  register_clipboard_history_commands(registry);
  register_clipboard_peer_commands(registry);
  register_clipboard_inline_commands(registry);
  register_clipboard_menu_commands(registry);
  register_companion_commands(registry);
  register_companion_window_commands(registry);
  register_crash_commands(registry);
  register_diagnostic_commands(registry);
  register_downloads_commands(registry);
  register_embedding_commands(registry);
  register_eviction_commands(registry);
  register_input_commands(registry);
  register_lan_commands(registry);
  register_inspect_commands(registry);
  register_keyboard_commands(registry);
  register_log_commands(registry);
  register_magic_menu_commands(registry);
  register_memory_commands(registry);
  register_menu_commands(registry);
  register_migration_commands(registry);
  register_model_install_commands(registry);
  register_model_server_commands(registry);
  register_ollama_commands(registry);
  register_preference_commands(registry);
  register_recommendation_commands(registry);
  register_shortcut_commands(registry);
  register_snippet_commands(registry);
  register_snippet_read_commands(registry);
  register_snippet_history_commands(registry);
  register_group_commands(registry);
  register_file_commands(registry);
  register_ghost_text_commands(registry);
  register_speech_dictionary_commands(registry);
  register_speech_history_commands(registry);
  register_speech_processing_commands(registry);
  register_speech_read_aloud_commands(registry);
  register_speech_recording_commands(registry);
  register_speech_retention_commands(registry);
  register_speech_settings_commands(registry);
  register_speech_statistics_commands(registry);
  register_speech_utility_commands(registry);
  register_speech_voice_commands(registry);
  register_statistics_commands(registry);
  register_system_commands(registry);
  register_updater_commands(registry);
  register_mfa_commands(registry);
  register_mfa_menu_commands(registry);
  register_vault_action_commands(registry);
  register_mfa_import_commands(registry);
  register_password_generator_commands(registry);
  register_secure_send_commands(registry);
  register_vault_account_commands(registry);
  register_vault_exchange_commands(registry);
  register_vault_lock_commands(registry);
  register_video_search_commands(registry);
  register_web_search_commands(registry);
  register_task_commands(registry);
  register_telegram_commands(registry);
  register_project_commands(registry);
  register_quick_add_commands(registry);
  register_todoist_commands(registry);
}

}  // namespace tavrelo::commands
