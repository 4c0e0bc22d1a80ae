#pragma once

#include "speech/settings/dictation_settings.h"

// The process-wide speech settings that every speech feature reads.
namespace tavrelo::speech {

// A copy of the cached record; while the cache is empty (before the shortcut registration or a
// save filled it) the record loaded from the preferences, which is not cached. The cache's lock
// is held while copying or loading.
DictationSettings get_speech_settings();

// Replaces the cached record.
void store_speech_settings(DictationSettings settings);

// Empties the cache again; the program never does, tests start clean with it.
void forget_speech_settings_for_testing();

}  // namespace tavrelo::speech
