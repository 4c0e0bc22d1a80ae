#include "speech/session/speech_mode.h"

namespace tavrelo::speech {

std::string_view speech_mode_name(SpeechMode mode) {
  switch (mode) {
    case SpeechMode::dictate:
      return "dictate";
    case SpeechMode::translate:
      return "translate";
    case SpeechMode::ask_anything:
      return "ask_anything";
    case SpeechMode::read_aloud:
      return "read_aloud";
  }
  return "dictate";
}

std::optional<SpeechMode> speech_mode_from_number(std::uint64_t number) {
  if (number > static_cast<std::uint64_t>(SpeechMode::read_aloud)) return std::nullopt;
  return static_cast<SpeechMode>(number);
}

}  // namespace tavrelo::speech
