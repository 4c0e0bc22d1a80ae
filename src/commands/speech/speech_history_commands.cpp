#include "commands/speech/speech_history_commands.h"

#include "speech/history/speech_history_store.h"

namespace tavrelo::commands {

namespace {

Result<Json> speech_get_history(const CommandCall& call) {
  speech::SpeechHistoryQuery query;
  TAVRELO_ASSIGN_OR_RETURN(query.page, call.args.optional<std::uint32_t>("page"));
  TAVRELO_ASSIGN_OR_RETURN(query.limit, call.args.optional<std::uint32_t>("limit"));
  TAVRELO_ASSIGN_OR_RETURN(const auto saved_only, call.args.optional<bool>("savedOnly"));
  query.saved_only = saved_only.value_or(false);
  TAVRELO_ASSIGN_OR_RETURN(query.filter_type, call.args.optional<std::string>("filterType"));
  TAVRELO_ASSIGN_OR_RETURN(query.search, call.args.optional<std::string>("search"));
  TAVRELO_ASSIGN_OR_RETURN(const auto history, speech::get_speech_history(query));
  return json::write_value(history);
}

Result<Json> speech_delete_history_entry(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto id, call.args.required<std::int64_t>("id"));
  TAVRELO_TRY(speech::delete_speech_history_entry(id));
  return Json(nullptr);
}

Result<Json> speech_delete_all_history(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const bool include_saved, call.args.required<bool>("includeSaved"));
  TAVRELO_TRY(speech::clear_speech_history(!include_saved));
  return Json(nullptr);
}

Result<Json> speech_toggle_history_saved(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto id, call.args.required<std::int64_t>("id"));
  TAVRELO_ASSIGN_OR_RETURN(const bool saved, speech::toggle_speech_history_saved(id));
  return Json(saved);
}

}  // namespace

void register_speech_history_commands(CommandRegistry& registry) {
  registry.add("speech_get_history", speech_get_history);
  registry.add("speech_delete_history_entry", speech_delete_history_entry);
  registry.add("speech_delete_all_history", speech_delete_all_history);
  registry.add("speech_toggle_history_saved", speech_toggle_history_saved);
}

}  // namespace tavrelo::commands
