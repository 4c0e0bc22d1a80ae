#pragma once

#include <array>
#include <string_view>

#include "host/desktop/global_shortcuts.h"
#include "setup/shortcuts/global_shortcut_preferences.h"

// The speech shortcuts: dictation, translation, ask anything and read aloud. Their texts come
// from the speech settings; until speech is part of the build a press only says so in the log.
namespace tavrelo::setup {

struct SpeechShortcutRow {
  std::string_view label;  // as the log lines name it
  std::string_view preference;
  std::string_view default_text;
};

inline constexpr std::array<SpeechShortcutRow, 4> kSpeechShortcutRows = {{
    {"dictation", "speech_shortcut_dictate", "CommandOrControl+Alt+D"},
    {"translation", "speech_shortcut_translate", "CommandOrControl+Alt+T"},
    {"ask anything", "speech_shortcut_ask_anything", "CommandOrControl+Alt+A"},
    {"read aloud", "speech_shortcut_read_aloud", "CommandOrControl+Alt+R"},
}};

inline constexpr std::string_view kSpeechLogTarget = "SPEECH";

// The stored setting as it is (blanks and all) when its trimmed text is not empty; else the
// default.
std::string speech_shortcut_text(const PreferenceReader& read, const SpeechShortcutRow& row);

// Each row whose text normalises to a shortcut, without replacing a holder; success and refusal
// are logged with the text as stored. Nothing reaches the caller's failures.
void register_speech_shortcuts(host::GlobalShortcuts& shortcuts, const PreferenceReader& read);

}  // namespace tavrelo::setup
