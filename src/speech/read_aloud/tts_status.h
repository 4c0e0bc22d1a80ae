#pragma once

#include <string>
#include <string_view>

#include "utils/json_record.h"
#include "utils/result.h"

// The read-aloud engine's state as the speech pages show it: the active model, voice and
// language, and whether a native playback runs.
namespace tavrelo::speech {

inline constexpr std::string_view kActiveTtsModelKey = "speech_active_tts_model_id";
inline constexpr std::string_view kActiveVoiceKey = "speech_active_voice_id";
inline constexpr std::string_view kDefaultTtsModel = "native-speech-synthesis";

struct TtsStatusPayload {
  bool engine_installed = true;
  std::string engine_version = "native-1.0.0";
  std::string active_model_id;
  bool model_ready = true;
  std::string active_voice_id;
  bool is_playing = false;
  std::string hardware_acceleration = "Native DirectSound / Windows Speech";
  float memory_usage_mb = 0.0f;
  std::string active_language;
};

// Trimmed; a blank id fails with "Model ID cannot be empty". Kept in this process's cache and
// in the preference (a failed write is ignored).
Status set_active_tts_model(std::string_view model_id);
// The same for the language: "Language code cannot be empty".
Status set_active_tts_language(std::string_view language);

// The active voice is the stored one only while a listed voice has exactly its id.
TtsStatusPayload read_tts_status();

// Empties the model cache, as at start-up.
void forget_active_tts_model_for_testing();

}  // namespace tavrelo::speech

namespace tavrelo::json {

template <>
struct RecordTraits<speech::TtsStatusPayload> {
  using R = speech::TtsStatusPayload;
  static constexpr std::string_view name = "TtsStatusPayload";
  static auto fields() {
    return std::make_tuple(
        field("engine_installed", &R::engine_installed), field("engine_version", &R::engine_version),
        field("active_model_id", &R::active_model_id), field("model_ready", &R::model_ready),
        field("active_voice_id", &R::active_voice_id), field("is_playing", &R::is_playing),
        field("hardware_acceleration", &R::hardware_acceleration),
        field("memory_usage_mb", &R::memory_usage_mb), field("active_language", &R::active_language));
  }
};

}  // namespace tavrelo::json
