#include "speech/settings/settings_save.h"

#include "speech/settings/feedback_cue_state.h"
#include "speech/settings/settings_cache.h"
#include "speech/settings/stored_settings.h"

namespace tavrelo::speech {

void apply_feedback_settings(const DictationSettings& settings) {
  set_feedback_soundpack(settings.soundpack);
  set_feedback_muted(!settings.interaction_sounds_enabled);
}

void save_speech_settings(DictationSettings settings) {
  apply_feedback_settings(settings);
  write_speech_settings(settings);
  store_speech_settings(std::move(settings));
}

}  // namespace tavrelo::speech
