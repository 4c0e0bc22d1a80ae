#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/desktop/global_shortcuts.h"
#include "setup/shortcuts/global_shortcut_preferences.h"
#include "speech/session/speech_mode.h"
#include "speech/settings/dictation_settings.h"

// The speech shortcuts: dictation, translation, ask anything and read aloud, from the speech
// settings.
namespace tavrelo::setup {

struct SpeechShortcutRow {
  std::string_view label;  // as the log lines name it
  std::string speech::DictationSettings::*shortcut;
  std::optional<speech::SpeechMode> session_mode;  // none: not a voice session
};

// A press (`released` false) or release of a voice session's shortcut.
using SpeechShortcutHandler = std::function<void(speech::SpeechMode mode, bool released)>;
// A press of the read-aloud shortcut; it must return at once.
using ReadAloudShortcutHandler = std::function<void()>;

inline constexpr std::array<SpeechShortcutRow, 4> kSpeechShortcutRows = {{
    {"dictation", &speech::DictationSettings::shortcut_dictate, speech::SpeechMode::dictate},
    {"translation", &speech::DictationSettings::shortcut_translate, speech::SpeechMode::translate},
    {"ask anything", &speech::DictationSettings::shortcut_ask_anything, speech::SpeechMode::ask_anything},
    {"read aloud", &speech::DictationSettings::shortcut_read_aloud, std::nullopt},
}};

inline constexpr std::string_view kSpeechLogTarget = "SPEECH";

// The speech section of every registration: the settings loaded anew from the preferences and
// cached, the feedback cues' pack and mute switch set from them, and the expired speech data
// purged with their retention period.
speech::DictationSettings reload_speech_settings(
    const PreferenceReader& read, const std::function<void(std::string_view)>& purge_speech_data);

// Each row whose text normalises to a shortcut, without replacing a holder; success and refusal
// are logged with the text as stored. Nothing reaches the caller's failures. The voice session
// rows hand every press and release to `on_session_shortcut`, the read-aloud row its presses to
// `on_read_aloud`; a row whose handler is not set logs that its feature is missing.
void register_speech_shortcuts(host::GlobalShortcuts& shortcuts, const speech::DictationSettings& settings,
                               const SpeechShortcutHandler& on_session_shortcut = {},
                               const ReadAloudShortcutHandler& on_read_aloud = {});

}  // namespace tavrelo::setup
