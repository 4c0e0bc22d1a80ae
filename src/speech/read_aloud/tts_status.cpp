#include "speech/read_aloud/tts_status.h"

#include <mutex>
#include <optional>

#include "database/preference_store.h"
#include "speech/read_aloud/tts_playback.h"
#include "speech/settings/active_tts_language.h"
#include "speech/voices/voice_library.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

constexpr std::string_view kEngineLogTarget = "tavrelo_lib::speech::tts::engine";

struct ModelCache {
  std::mutex mutex;
  std::optional<std::string> model;
};

ModelCache& model_cache() {
  static ModelCache cache;
  return cache;
}

}  // namespace

Status set_active_tts_model(std::string_view model_id) {
  const std::string trimmed(utf8::trim_white_space(model_id));
  if (trimmed.empty()) return Error("Model ID cannot be empty");
  {
    ModelCache& cache = model_cache();
    std::lock_guard guard(cache.mutex);
    cache.model = trimmed;
  }
  (void)database::write_preference(kActiveTtsModelKey, trimmed);
  log::info(kEngineLogTarget, "Active TTS model switched to: " + trimmed);
  return {};
}

Status set_active_tts_language(std::string_view language) {
  const std::string trimmed(utf8::trim_white_space(language));
  if (trimmed.empty()) return Error("Language code cannot be empty");
  remember_active_tts_language(trimmed);
  (void)database::write_preference(kActiveTtsLanguageKey, trimmed);
  log::info(kEngineLogTarget, "Active TTS language switched to: " + trimmed);
  return {};
}

TtsStatusPayload read_tts_status() {
  TtsStatusPayload status;
  {
    ModelCache& cache = model_cache();
    std::lock_guard guard(cache.mutex);
    status.active_model_id =
        cache.model
            ? *cache.model
            : database::preference_or_none(kActiveTtsModelKey).value_or(std::string(kDefaultTtsModel));
  }
  status.is_playing = tts_is_playing();
  status.active_language = get_active_tts_language();
  status.active_voice_id = "system-default";
  if (const std::optional<std::string> stored = database::preference_or_none(kActiveVoiceKey)) {
    for (const VoiceProfile& voice : list_voice_profiles()) {
      if (voice.id == *stored) {
        status.active_voice_id = voice.id;
        break;
      }
    }
  }
  return status;
}

void forget_active_tts_model_for_testing() {
  ModelCache& cache = model_cache();
  std::lock_guard guard(cache.mutex);
  cache.model.reset();
}

}  // namespace tavrelo::speech
