#include "services/assistant_actions/fake_hub_services.h"

#include <functional>
#include <optional>

namespace tavrelo::assistant_actions::tests {

namespace {

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += (text.empty() ? "" : ",") + std::string(part);
  return text;
}

}  // namespace

HubActionServices FakeHubWorld::services() {
  // Notes the call and answers the scripted failure, if any.
  const auto call = [this](std::string_view name,
                           std::initializer_list<std::string_view> args = {}) -> Status {
    calls.push_back(std::string(name) + "(" + joined(args) + ")");
    if (const auto failure = failures.find(name); failure != failures.end()) return Error(failure->second);
    return {};
  };
  const auto present = [this](std::string_view name) { return !missing.contains(name); };

  HubActionServices s;
  s.write_preference = [call](std::string_view key, std::string_view value) {
    return call("write_preference", {key, value});
  };
  s.save_default_tag_color = [call](std::string_view tag_name) {
    return call("save_default_tag_color", {tag_name});
  };
  if (present("send_telegram_text"))
    s.send_telegram_text = [call](std::string_view text) { return call("send_telegram_text", {text}); };
  if (present("confirm_and_create_backup"))
    s.confirm_and_create_backup = [call]() -> Result<BackupOutcome> {
      TAVRELO_TRY(call("confirm_and_create_backup"));
      return BackupOutcome{"/backups/backup_1.zip", 3};
    };
  s.save_blur_enabled = [call](bool enabled) {
    (void)call("save_blur_enabled", {enabled ? "true" : "false"});
  };
  s.rescan_and_blur_history = [call]() -> Result<database::RescanCounts> {
    TAVRELO_TRY(call("rescan_and_blur_history"));
    return database::RescanCounts{2, 5};
  };
  s.clear_paste_queue = [call] { (void)call("clear_paste_queue"); };
  if (present("start_todoist_sync")) s.start_todoist_sync = [call] { return call("start_todoist_sync"); };
  if (present("build_todoist_sync_status"))
    s.build_todoist_sync_status = [call]() -> Result<TodoistSyncFlags> {
      TAVRELO_TRY(call("build_todoist_sync_status"));
      return TodoistSyncFlags{true, false};
    };
  if (present("complete_task"))
    s.complete_task = [call](std::string_view id) { return call("complete_task", {id}); };
  if (present("delete_task"))
    s.delete_task = [call](std::string_view id) { return call("delete_task", {id}); };
  if (present("load_productivity_figures"))
    s.load_productivity_figures = [this, call]() -> Result<ProductivityFigures> {
      TAVRELO_TRY(call("load_productivity_figures"));
      return figures;
    };
  s.list_groups = [this, call]() -> Result<std::vector<snippets::Group>> {
    TAVRELO_TRY(call("list_groups"));
    return groups;
  };
  s.create_snippet = [call](const ProposedSnippet& snippet) -> Result<std::string> {
    TAVRELO_TRY(call("create_snippet", {snippet.keyword, snippet.text, snippet.name, snippet.description,
                                        snippet.content_type, snippet.group_uuid.value_or("<none>")}));
    return std::string("new-uuid");
  };
  s.announce_snippet_saved = [call] { (void)call("announce_snippet_saved"); };
  if (present("add_dictionary_term"))
    s.add_dictionary_term = [call](std::string_view word, std::string_view replacement) {
      return call("add_dictionary_term", {word, replacement});
    };
  if (present("clear_speech_history"))
    s.clear_speech_history = [call] { return call("clear_speech_history"); };
  if (present("compute_speech_statistics"))
    s.compute_speech_statistics = [this, call]() -> Result<SpeechFigures> {
      TAVRELO_TRY(call("compute_speech_statistics"));
      return speech;
    };
  if (present("start_journal_generation"))
    s.start_journal_generation = [call] { return call("start_journal_generation"); };
  if (present("query_journal_entries"))
    s.query_journal_entries = [this, call]() -> Result<std::vector<JournalEntryText>> {
      TAVRELO_TRY(call("query_journal_entries"));
      return journal;
    };
  if (present("register_lan_service"))
    s.register_lan_service = [call] { return call("register_lan_service"); };
  return s;
}

}  // namespace tavrelo::assistant_actions::tests
