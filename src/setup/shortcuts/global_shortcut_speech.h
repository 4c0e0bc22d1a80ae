#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "host/desktop/global_shortcuts.h"
#include "setup/shortcuts/global_shortcut_preferences.h"
#include "speech/settings/dictation_settings.h"

// The speech shortcuts: dictation, translation, ask anything and read aloud, from the speech
// settings; until voice sessions are part of the build a press only says so in the log.
namespace tavrelo::setup {

struct SpeechShortcutRow {
  std::string_view label;  // as the log lines name it
  std::string speech::DictationSettings::*shortcut;
};

inline constexpr std::array<SpeechShortcutRow, 4> kSpeechShortcutRows = {{
    {"dictation", &speech::DictationSettings::shortcut_dictate},
    {"translation", &speech::DictationSettings::shortcut_translate},
    {"ask anything", &speech::DictationSettings::shortcut_ask_anything},
    {"read aloud", &speech::DictationSettings::shortcut_read_aloud},
}};

inline constexpr std::string_view kSpeechLogTarget = "SPEECH";

// The speech section of every registration: the settings loaded anew from the preferences and
// cached, the feedback cues' pack and mute switch set from them, and the expired speech data
// purged with their retention period.
speech::DictationSettings reload_speech_settings(
    const PreferenceReader& read, const std::function<void(std::string_view)>& purge_speech_data);

// Each row whose text normalises to a shortcut, without replacing a holder; success and refusal
// are logged with the text as stored. Nothing reaches the caller's failures.
void register_speech_shortcuts(host::GlobalShortcuts& shortcuts, const speech::DictationSettings& settings);

}  // namespace tavrelo::setup
