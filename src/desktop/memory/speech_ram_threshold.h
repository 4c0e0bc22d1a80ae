#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::memory {

inline constexpr std::string_view kSpeechRamThresholdKey = "speech_ram_threshold";
inline constexpr float kDefaultSpeechRamThreshold = 80.0f;

// The stored percentage: its trimmed text as a 32-bit float, without a range check; a missing,
// blank or unparsable value gives the default.
float parse_speech_ram_threshold(const std::optional<std::string>& stored);

// The speech settings' memory threshold, read from the preferences on each call; any read failure
// gives the default.
float speech_ram_threshold();

}  // namespace tavrelo::memory
