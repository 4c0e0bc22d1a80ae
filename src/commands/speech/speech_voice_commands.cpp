#include "commands/speech/speech_voice_commands.h"

#include "speech/voices/voice_library.h"

namespace tavrelo::commands {

namespace {

Result<Json> speech_get_voice_profiles(const CommandCall&) {
  return json::write_value(speech::list_voice_profiles());
}

Result<Json> speech_clone_voice_profile(const CommandCall& call) {
  speech::VoiceCloneRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.name, call.args.required<std::string>("name"));
  TAVRELO_ASSIGN_OR_RETURN(request.gender, call.args.required<std::string>("gender"));
  TAVRELO_ASSIGN_OR_RETURN(request.description, call.args.required<std::string>("description"));
  TAVRELO_ASSIGN_OR_RETURN(request.audio_path, call.args.required<std::string>("audioPath"));
  TAVRELO_ASSIGN_OR_RETURN(const speech::VoiceProfile profile,
                           speech::clone_voice_profile(speech::program_voice_folders(), request));
  return json::write_value(profile);
}

Result<Json> speech_delete_voice_profile(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string voice_id, call.args.required<std::string>("voiceId"));
  return Json(speech::delete_voice_profile(speech::program_voice_folders(), voice_id));
}

}  // namespace

void register_speech_voice_commands(CommandRegistry& registry) {
  registry.add("speech_get_voice_profiles", speech_get_voice_profiles);
  registry.add("speech_clone_voice_profile", speech_clone_voice_profile);
  registry.add("speech_delete_voice_profile", speech_delete_voice_profile);
}

}  // namespace tavrelo::commands
