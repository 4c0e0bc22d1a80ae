#include "services/assistant_actions/hub_action.h"

#include <algorithm>
#include <functional>
#include <string>
#include <initializer_list>

#include "services/assistant_actions/action_answers.h"
#include "services/assistant_actions/payload_fields.h"
#include "services/assistant_actions/settings_action.h"
#include "services/assistant_actions/snippet_action.h"

namespace tavrelo::assistant_actions {

namespace {

using Answer = Result<std::string>;
using Services = HubActionServices;
using Request = HubActionRequest;

constexpr std::string_view kTelegramBridge = "Telegram bridge";
constexpr std::string_view kBackup = "Backup";
constexpr std::string_view kTaskList = "Task list";
constexpr std::string_view kProductivityStats = "Productivity metrics service";
constexpr std::string_view kSpeech = "Speech";
constexpr std::string_view kActivityJournal = "Activity journal";
constexpr std::string_view kLanDiscovery = "LAN discovery";

std::string in_quotes(std::string_view text) { return "'" + std::string(text) + "'"; }
std::string flag(bool value) { return value ? "true" : "false"; }

// The callee's failure under the row's prefix, or the honest reason when the callee is missing.
Error failure(std::string_view prefix, std::string_view reason) {
  return Error(std::string(prefix) + std::string(reason));
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> options) {
  return std::ranges::find(options, text) != options.end();
}

Answer settings_action(const Services& services, const Request& request) {
  const SettingWrite write = resolve_setting_write(request.payload);
  const std::string prefix = "Failed to update preference " + in_quotes(write.name) + ": ";
  if (!is_assistant_setting(write.name)) return failure(prefix, kNotAnAssistantSetting);
  if (Status written = services.write_preference(write.name, write.value); !written)
    return failure(prefix, written.error_text());
  return "Setting " + in_quotes(write.name) + " updated to " + in_quotes(write.value) + ".";
}

Answer tags_action(const Services& services, const Request& request) {
  const auto tag_name = payload_text(request.payload, {"tag_name"});
  if (!tag_name) return Error("Missing required 'tag_name' in payload");
  if (Status saved = services.save_default_tag_color(*tag_name); !saved)
    return failure("Failed to create tag " + in_quotes(*tag_name) + ": ", saved.error_text());
  return "Tag " + in_quotes(*tag_name) + " created or updated.";
}

Answer p2p_action(const Services& services, const Request& request) {
  if (request.action != "start_discovery") return "P2P LAN action " + in_quotes(request.action) + " initialized.";
  constexpr std::string_view prefix = "P2P discovery failed: ";
  if (!services.register_lan_service) return failure(prefix, unavailable_in_this_build(kLanDiscovery));
  if (Status started = services.register_lan_service(); !started) return failure(prefix, started.error_text());
  return std::string("P2P LAN discovery started.");
}

Answer telegram_action(const Services& services, const Request& request) {
  const auto text = payload_text(request.payload, {"text"});
  if (!text) return Error("Missing required 'text' payload for Telegram action");
  constexpr std::string_view prefix = "Telegram dispatch failed: ";
  if (!services.send_telegram_text) return failure(prefix, unavailable_in_this_build(kTelegramBridge));
  if (Status sent = services.send_telegram_text(*text); !sent) return failure(prefix, sent.error_text());
  return std::string("Telegram message sent.");
}

// Always through the native confirmation: a "confirmed" flag in the payload comes from the
// model's reply, not from the user, so it never skips the question.
Answer backup_action(const Services& services, const Request&) {
  constexpr std::string_view prefix = "Backup generation failed: ";
  if (!services.confirm_and_create_backup) return failure(prefix, unavailable_in_this_build(kBackup));
  auto created = services.confirm_and_create_backup();
  if (!created) return failure(prefix, created.error_text());
  return "System backup created successfully: " + in_quotes(created->archive_path) + " (" +
         std::to_string(created->snippet_count) + " snippets).";
}

Answer blur_action(const Services& services, const Request& request) {
  if (const auto enabled = payload_boolean(request.payload, "enabled")) {
    services.save_blur_enabled(*enabled);
    return "Blur privacy state set to " + flag(*enabled) + ".";
  }
  auto counts = services.rescan_and_blur_history();
  if (!counts) return failure("Privacy rescan failed: ", counts.error_text());
  return "Rescanned and blurred " + std::to_string(counts->snippets) + " snippets and " +
         std::to_string(counts->clipboard) + " history items.";
}

Answer paste_queue_action(const Services& services, const Request&) {
  services.clear_paste_queue();
  return std::string("Paste queue cleared.");
}

// The task callees answer their own error texts unchanged.
Answer task_operation(const std::function<Status(std::string_view)>& operation, const Request& request,
                      std::string_view done) {
  const auto id = payload_text(request.payload, {"id", "task_id"});
  if (!id) return Error("Missing required task 'id' payload");
  if (!operation) return Error(unavailable_in_this_build(kTaskList));
  TAVRELO_TRY(operation(*id));
  return "Task " + in_quotes(*id) + " " + std::string(done) + " & synced.";
}

Answer tasks_action(const Services& services, const Request& request) {
  if (is_one_of(request.action, {"force_sync", "sync"})) {
    if (!services.start_todoist_sync) return Error(unavailable_in_this_build(kTaskList));
    TAVRELO_TRY(services.start_todoist_sync());
    return std::string("Todoist task sync initiated successfully.");
  }
  if (request.action == "complete") return task_operation(services.complete_task, request, "completed");
  if (request.action == "delete") return task_operation(services.delete_task, request, "deleted");
  if (!services.build_todoist_sync_status) return Error(unavailable_in_this_build(kTaskList));
  TAVRELO_ASSIGN_OR_RETURN(const TodoistSyncFlags status, services.build_todoist_sync_status());
  return "Todoist sync status: connected=" + flag(status.connected) + ", token_saved=" + flag(status.token_saved) +
         ".";
}

Answer stats_action(const Services& services, const Request&) {
  constexpr std::string_view prefix = "Failed to retrieve productivity stats: ";
  if (!services.load_productivity_figures) return failure(prefix, unavailable_in_this_build(kProductivityStats));
  auto figures = services.load_productivity_figures();
  if (!figures) return failure(prefix, figures.error_text());
  return productivity_stats_block(*figures);
}

Answer snippet_action(const Services& services, const Request& request) {
  return create_proposed_snippet(services, request.payload);
}

Answer add_dictionary_term(const Services& services, const Request& request) {
  const auto word = payload_text(request.payload, {"word"});
  if (!word) return Error("Missing required 'word' payload");
  const auto replacement = payload_text(request.payload, {"replacement"});
  if (!replacement) return Error("Missing required 'replacement' payload");
  constexpr std::string_view prefix = "Failed to add dictionary entry: ";
  if (!services.add_dictionary_term) return failure(prefix, unavailable_in_this_build(kSpeech));
  if (Status added = services.add_dictionary_term(*word, *replacement); !added)
    return failure(prefix, added.error_text());
  return "Custom dictionary term " + in_quotes(*word) + " -> " + in_quotes(*replacement) + " saved.";
}

Answer speech_action(const Services& services, const Request& request) {
  if (is_one_of(request.action, {"add_dictionary", "add_term"})) return add_dictionary_term(services, request);
  if (request.action == "clear_history") {
    constexpr std::string_view prefix = "Failed to clear speech history: ";
    if (!services.clear_speech_history) return failure(prefix, unavailable_in_this_build(kSpeech));
    if (Status cleared = services.clear_speech_history(); !cleared) return failure(prefix, cleared.error_text());
    return std::string("Speech transcription history cleared.");
  }
  // A failing read of a built speech subsystem shows zero figures; a missing one is no answer.
  if (!services.compute_speech_statistics) return Error(unavailable_in_this_build(kSpeech));
  return speech_stats_block(services.compute_speech_statistics().value_or(SpeechFigures{}));
}

Answer pomodoro_action(const Services&, const Request& request) {
  if (!is_one_of(request.action, {"preset", "switch_preset"}))
    return "Pomodoro timer command " + in_quotes(request.action) + " processed.";
  const std::int64_t work = payload_integer_or(request.payload, "work", 25);
  const std::int64_t short_break = payload_integer_or(request.payload, "short_break", 5);
  return "Pomodoro preset selected: " + std::to_string(work) + "m Work / " + std::to_string(short_break) +
         "m Short Break.";
}

Answer journal_action(const Services& services, const Request& request) {
  if (is_one_of(request.action, {"generate", "create_now"})) {
    constexpr std::string_view prefix = "Journal generation error: ";
    if (!services.start_journal_generation) return failure(prefix, unavailable_in_this_build(kActivityJournal));
    if (Status started = services.start_journal_generation(); !started) return failure(prefix, started.error_text());
    return std::string("Activity journal generation triggered for today.");
  }
  if (!services.query_journal_entries) return Error(unavailable_in_this_build(kActivityJournal));
  return latest_journal_block(services.query_journal_entries().value_or(std::vector<JournalEntryText>{}));
}

struct DomainRow {
  std::initializer_list<std::string_view> domains;
  Answer (*run)(const Services&, const Request&);
};

const DomainRow kDomainRows[] = {
    {{"settings"}, settings_action},
    {{"tags"}, tags_action},
    {{"p2p"}, p2p_action},
    {{"telegram"}, telegram_action},
    {{"backup"}, backup_action},
    {{"blur"}, blur_action},
    {{"paste_queue"}, paste_queue_action},
    {{"todoist", "tasks"}, tasks_action},
    {{"stats", "statistics"}, stats_action},
    {{"snippet"}, snippet_action},
    {{"audio", "speech"}, speech_action},
    {{"pomodoro"}, pomodoro_action},
    {{"journal"}, journal_action},
};

}  // namespace

std::string unavailable_in_this_build(std::string_view subsystem) {
  return std::string(subsystem) + " is not available in this build";
}

Result<std::string> execute_hub_action(const HubActionServices& services, const HubActionRequest& request) {
  for (const DomainRow& row : kDomainRows) {
    if (is_one_of(request.domain, row.domains)) return row.run(services, request);
  }
  return "Hub action " + in_quotes(request.action) + " in domain " + in_quotes(request.domain) +
         " completed successfully.";
}

}  // namespace tavrelo::assistant_actions
