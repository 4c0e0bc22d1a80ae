#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrelo::speech {

// What a voice session does with its transcript; the numbers are the shortcuts' and the pages'.
enum class SpeechMode : std::uint8_t { dictate = 0, translate = 1, ask_anything = 2, read_aloud = 3 };

std::string_view speech_mode_name(SpeechMode mode);
std::optional<SpeechMode> speech_mode_from_number(std::uint64_t number);

}  // namespace tavrelo::speech
