#include "commands/speech/speech_recording_commands.h"

#include "snippets/snippet_hooks.h"
#include "speech/audio_level.h"
#include "speech/session/audio_recorder.h"
#include "speech/session/live_recognition.h"
#include "speech/session/live_transcription.h"
#include "speech/settings/settings_cache.h"

namespace tavrelo::commands {

namespace {

constexpr std::string_view kAudioLevelEvent = "speech://audio-level";

Result<Json> speech_sync_live_transcription(const CommandCall& call) {
  speech::LiveTranscriptionPush push;
  TAVRELO_ASSIGN_OR_RETURN(push.transcription, call.args.required<std::string>("transcription"));
  TAVRELO_ASSIGN_OR_RETURN(push.session_id, call.args.optional<std::uint64_t>("sessionId"));
  TAVRELO_ASSIGN_OR_RETURN(push.alternatives,
                           call.args.optional<speech::RecognitionAlternatives>("alternatives"));
  TAVRELO_ASSIGN_OR_RETURN(const auto finalized, call.args.optional<bool>("finalized"));
  push.finalized = finalized.value_or(false);
  speech::speech_session_state().apply_push(push);
  return Json(nullptr);
}

Result<Json> speech_append_audio_samples(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto samples, call.args.required<std::vector<float>>("samples"));
  if (samples.empty()) return Json(nullptr);
  if (speech::audio_recorder().append_samples(samples)) speech::live_recognition().feed(samples);
  services::emit_all(kAudioLevelEvent, speech::to_json(speech::measure_audio_level(samples)));
  return Json(nullptr);
}

Result<Json> speech_start_recording(const CommandCall&) {
  speech::audio_recorder().start();
  return Json(nullptr);
}

Result<Json> speech_stop_recording(const CommandCall&) {
  speech::speech_session_state().clear_active_mode();
  const speech::RecordedAudio audio = speech::audio_recorder().stop();
  Json samples = Json::array();
  for (const float sample : audio.samples) samples.push_back(sample);
  return samples;
}

Result<Json> speech_get_audio_devices(const CommandCall&) {
  Json devices = Json::array();
  const auto add = [&](std::string_view id, std::string_view name, bool is_default) {
    devices.push_back(Json{{"id", id}, {"name", name}, {"is_default", is_default}});
  };
  add("default", "Default System Microphone", true);
  add("mic_builtin", "Built-in Microphone / Array", false);
  add("headset_mic", "Headset / External Microphone", false);
  return devices;
}

Result<Json> speech_get_recording_state(const CommandCall&) {
  const auto& state = speech::speech_session_state();
  const auto mode = state.active_mode();
  return Json{{"active", speech::audio_recorder().recording() || mode.has_value()},
              {"mode", mode ? Json(speech::speech_mode_name(*mode)) : Json(nullptr)},
              {"target_lang", speech::get_speech_settings().translation_target_lang},
              {"session_id", state.current_session_id()}};
}

}  // namespace

void register_speech_recording_commands(CommandRegistry& registry) {
  registry.add("speech_sync_live_transcription", speech_sync_live_transcription);
  registry.add("speech_append_audio_samples", speech_append_audio_samples);
  registry.add("speech_start_recording", speech_start_recording);
  registry.add("speech_stop_recording", speech_stop_recording);
  registry.add("speech_get_audio_devices", speech_get_audio_devices);
  registry.add("speech_get_recording_state", speech_get_recording_state);
}

}  // namespace tavrelo::commands
