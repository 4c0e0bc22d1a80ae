#pragma once

#include "speech/settings/dictation_settings.h"

namespace tavrelo::speech {

// Hands the sound pack and the mute switch (the opposite of the interaction sounds) to the cues.
void apply_feedback_settings(const DictationSettings& settings);

// Puts a record in force: the cues' settings first, then every field into the preference store
// (a failed write is skipped), then the cache. No lock spans the whole save, so a reader gets the
// old record or the new one, never a mixture.
void save_speech_settings(DictationSettings settings);

}  // namespace tavrelo::speech
