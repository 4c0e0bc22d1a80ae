#include "commands/speech/speech_processing_commands.h"

#include "ollama/client.h"
#include "services/voice_actions/installed_host.h"
#include "services/voice_actions/voice_actions.h"

namespace tavrelo::commands {

namespace {

using voice_actions::VoiceActionRequest;

Result<Json> speech_process_dictation(const CommandCall& call) {
  VoiceActionRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.raw_transcription, call.args.required<std::string>("rawTranscription"));
  TAVRELO_ASSIGN_OR_RETURN(request.duration_ms, call.args.required<std::int64_t>("durationMs"));
  TAVRELO_ASSIGN_OR_RETURN(const auto category, call.args.optional<std::string>("category"));
  TAVRELO_ASSIGN_OR_RETURN(request.app_context, call.args.optional<std::string>("appContext"));
  request.category = category.value_or("Other");
  TAVRELO_ASSIGN_OR_RETURN(const auto host, voice_actions::installed_voice_action_host());
  return json::write_value(voice_actions::run_dictation_action(*host, request, ollama::get_ollama_client()));
}

Result<Json> speech_process_translation(const CommandCall& call) {
  VoiceActionRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.raw_transcription, call.args.required<std::string>("rawTranscription"));
  TAVRELO_ASSIGN_OR_RETURN(request.target_lang, call.args.required<std::string>("targetLang"));
  TAVRELO_ASSIGN_OR_RETURN(request.duration_ms, call.args.required<std::int64_t>("durationMs"));
  TAVRELO_ASSIGN_OR_RETURN(const auto category, call.args.optional<std::string>("category"));
  TAVRELO_ASSIGN_OR_RETURN(request.app_context, call.args.optional<std::string>("appContext"));
  request.category = category.value_or("Other");
  TAVRELO_ASSIGN_OR_RETURN(const auto host, voice_actions::installed_voice_action_host());
  return json::write_value(
      voice_actions::run_translation_action(*host, request, ollama::get_ollama_client()));
}

Result<Json> speech_process_ask_anything(const CommandCall& call) {
  VoiceActionRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.raw_transcription, call.args.required<std::string>("rawQuery"));
  TAVRELO_ASSIGN_OR_RETURN(request.duration_ms, call.args.required<std::int64_t>("durationMs"));
  TAVRELO_ASSIGN_OR_RETURN(const auto category, call.args.optional<std::string>("category"));
  request.category = category.value_or("AI Assistants");
  TAVRELO_ASSIGN_OR_RETURN(const auto host, voice_actions::installed_voice_action_host());
  return json::write_value(
      voice_actions::run_ask_anything_action(*host, request, ollama::get_ollama_client()));
}

}  // namespace

void register_speech_processing_commands(CommandRegistry& registry) {
  registry.add("speech_process_dictation", speech_process_dictation);
  registry.add("speech_process_translation", speech_process_translation);
  registry.add("speech_process_ask_anything", speech_process_ask_anything);
}

}  // namespace tavrelo::commands
