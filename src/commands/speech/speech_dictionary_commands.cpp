#include "commands/speech/speech_dictionary_commands.h"

#include "speech/dictionary/dictionary_store.h"

namespace tavrelo::commands {

namespace {

Result<Json> speech_get_dictionary(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto tab, call.args.optional<std::string>("tab"));
  TAVRELO_ASSIGN_OR_RETURN(const auto query, call.args.optional<std::string>("query"));
  TAVRELO_ASSIGN_OR_RETURN(const auto entries, speech::list_dictionary_entries(tab, query));
  return json::write_value(entries);
}

Result<Json> speech_add_dictionary_entry(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto word, call.args.required<std::string>("targetWord"));
  TAVRELO_ASSIGN_OR_RETURN(const auto replacement, call.args.required<std::string>("replacement"));
  TAVRELO_ASSIGN_OR_RETURN(const bool manual, call.args.required<bool>("isManual"));
  TAVRELO_ASSIGN_OR_RETURN(const auto confidence, call.args.optional<double>("confidence"));
  TAVRELO_ASSIGN_OR_RETURN(const auto heard, call.args.optional<std::string>("originalHeard"));
  TAVRELO_ASSIGN_OR_RETURN(
      const std::int64_t id,
      speech::upsert_dictionary_entry(word, replacement, !manual, confidence.value_or(1.0), heard));
  return Json(id);
}

Result<Json> speech_approve_auto_dictionary(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto id, call.args.required<std::int64_t>("id"));
  TAVRELO_TRY(speech::approve_dictionary_entry(id));
  return Json(nullptr);
}

Result<Json> speech_delete_dictionary_entry(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto id, call.args.required<std::int64_t>("id"));
  TAVRELO_TRY(speech::delete_dictionary_entry(id));
  return Json(nullptr);
}

}  // namespace

void register_speech_dictionary_commands(CommandRegistry& registry) {
  registry.add("speech_get_dictionary", speech_get_dictionary);
  registry.add("speech_add_dictionary_entry", speech_add_dictionary_entry);
  registry.add("speech_approve_auto_dictionary", speech_approve_auto_dictionary);
  registry.add("speech_delete_dictionary_entry", speech_delete_dictionary_entry);
}

}  // namespace tavrelo::commands
