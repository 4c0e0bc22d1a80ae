#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "speech/settings/dictation_settings.h"
#include "utils/result.h"

// The speech settings in the preference store: each field under "speech_" and its name.
namespace tavrelo::speech {

// A stored text; none when the key has no row or cannot be read.
using SettingsReader = std::function<std::optional<std::string>(std::string_view key)>;

// What a save writes through: a write, and the removal of a key (an unset microphone).
struct SettingsWriter {
  std::function<Status(std::string_view key, std::string_view value)> write;
  std::function<Status(std::string_view key)> remove;
};

// Every stored field read by its type's rule over the defaults; never fails. A value that is
// missing, unreadable or blank after trimming keeps the default. Texts are taken as stored;
// a switch is on exactly for "true" (untrimmed); the learning switch is off only for "false" or
// "0"; numbers are read trimmed and held to their ranges (the memory threshold has none).
DictationSettings load_speech_settings(const SettingsReader& read);
// From the program's preference store.
DictationSettings load_speech_settings();

// Writes every field: first the 23 of the settings page in their fixed order, then the
// microphone, recogniser, retention period, sound switches, sound pack and learning switch.
// Texts unchanged, switches "true"/"false", numbers in their shortest decimal text. A failed
// write is skipped and the rest still written.
void write_speech_settings(const DictationSettings& settings, const SettingsWriter& writer);
// Into the program's preference store.
void write_speech_settings(const DictationSettings& settings);

// The shortest decimal text of a float that reads back to it, without exponent ("80", "1.25").
std::string shortest_float_text(float value);

}  // namespace tavrelo::speech
