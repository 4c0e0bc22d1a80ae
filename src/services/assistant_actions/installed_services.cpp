#include <string>

#include "activity/journal/journal_service.h"
#include "backup/backup_confirmation.h"
#include "backup/backup_folders.h"
#include "clipboard/history/entry_tags.h"
#include "database/blur_list.h"
#include "database/preference_store.h"
#include "injection/paste_queue/paste_queue.h"
#include "lan_transfer/discovery/lan_discovery.h"
#include "services/assistant_actions/hub_action_services.h"
#include "services/assistant_chat/hub_metrics.h"
#include "services/journal/journal_run.h"
#include "services/tasks/task_service.h"
#include "services/tasks/todoist_link.h"
#include "services/tasks/todoist_sync.h"
#include "services/telegram_service/sending.h"
#include "snippets/change_broadcast.h"
#include "snippets/group_store.h"
#include "snippets/snippet_creation.h"
#include "speech/dictionary/dictionary_store.h"
#include "speech/history/speech_history_store.h"
#include "speech/statistics/speech_statistics.h"

namespace tavrelo::assistant_actions {

namespace {

Result<std::string> create_ai_snippet(const ProposedSnippet& proposed) {
  services::NewSnippetInput input;
  input.keyword = proposed.keyword;
  input.snippet_text = proposed.text;
  input.name = proposed.name;
  input.description = proposed.description;
  input.content_type = proposed.content_type;
  input.group_id = proposed.group_uuid;
  input.ai_generated = true;
  TAVRELO_ASSIGN_OR_RETURN(auto created, services::create_snippet(std::move(input)));
  return std::move(created.uuid);
}

Status save_default_tag_color(std::string_view tag_name) {
  const std::string tag = clipboard::normalize_tag(tag_name);
  if (tag.empty() || tag.size() > clipboard::kMaxTagBytes)
    return Error(std::string(clipboard::kInvalidTagLength));
  return clipboard::save_clipboard_tag_color(tag, clipboard::kDefaultTagColor);
}

Result<ProductivityFigures> load_productivity_figures() {
  TAVRELO_ASSIGN_OR_RETURN(auto metrics, assistant_chat::load_hub_metrics(assistant_chat::default_hub_sources()));
  return ProductivityFigures{metrics.total_expansions, metrics.active_days,   metrics.current_streak,
                             metrics.longest_streak,   metrics.current_xp,    metrics.time_saved_minutes};
}

// The assistant's journal answer shows the newest journal only.
Result<std::vector<JournalEntryText>> newest_journal_text() {
  activity::JournalQuery query;
  query.limit = 1;
  TAVRELO_ASSIGN_OR_RETURN(const auto entries, activity::query_journal_entries(query));
  std::vector<JournalEntryText> texts;
  for (const auto& entry : entries) texts.push_back({entry.date, entry.raw_text});
  return texts;
}

Result<SpeechFigures> load_speech_figures() {
  TAVRELO_ASSIGN_OR_RETURN(const speech::SpeechStatistics statistics,
                           speech::compute_speech_statistics("all"));
  return SpeechFigures{statistics.total_words, statistics.total_duration_formatted,
                       statistics.time_saved_formatted, statistics.average_wpm};
}

}  // namespace

// The journal generation's start is left empty until that subsystem is part of the build.
HubActionServices installed_hub_action_services() {
  HubActionServices wired;
  wired.write_preference = [](std::string_view key, std::string_view value) {
    return database::write_preference(key, value);
  };
  wired.save_default_tag_color = save_default_tag_color;
  wired.confirm_and_create_backup = []() -> Result<BackupOutcome> {
    TAVRELO_ASSIGN_OR_RETURN(backup::BackupInfo info, backup::confirm_and_create_backup());
    return BackupOutcome{(backup::backup_places().backups / info.filename).string(),
                         static_cast<std::int64_t>(info.snippet_count)};
  };
  wired.save_blur_enabled = [](bool enabled) { database::save_blur_enabled(enabled); };
  wired.rescan_and_blur_history = [] { return database::rescan_and_blur_history(); };
  wired.clear_paste_queue = [] { clipboard::paste_queue_state().clear(); };
  wired.list_groups = [] { return services::list_groups(); };
  wired.load_productivity_figures = load_productivity_figures;
  wired.create_snippet = create_ai_snippet;
  wired.announce_snippet_saved = [] { services::broadcast_snippet_saved(); };
  wired.add_dictionary_term = [](std::string_view word, std::string_view replacement) -> Status {
    TAVRELO_TRY(speech::upsert_dictionary_entry(word, replacement, false, 1.0, std::nullopt));
    return {};
  };
  wired.clear_speech_history = []() -> Status {
    TAVRELO_TRY(speech::clear_speech_history(/*preserve_saved=*/true));
    return {};
  };
  wired.compute_speech_statistics = load_speech_figures;
  wired.query_journal_entries = newest_journal_text;
  wired.start_journal_generation = journal::start_journal_generation;
  wired.complete_task = [](std::string_view id) -> Status {
    auto completed = tasks::complete_task(std::string(id), std::nullopt);
    if (!completed) return completed.error();
    return {};
  };
  wired.delete_task = [](std::string_view id) { return tasks::delete_task(std::string(id)); };
  wired.send_telegram_text = [](std::string_view text) {
    return telegram::send_telegram_text(text, process_clock());
  };
  wired.start_todoist_sync = [] { return tasks::start_todoist_sync(); };
  wired.build_todoist_sync_status = []() -> Result<TodoistSyncFlags> {
    const tasks::TodoistSyncStatus status = tasks::build_todoist_sync_status();
    return TodoistSyncFlags{status.is_connected, status.has_token};
  };
  wired.register_lan_service = []() -> Status {
    TAVRELO_TRY(lan_transfer::register_lan_service());
    return {};
  };
  return wired;
}

}  // namespace tavrelo::assistant_actions
