#include "desktop/memory/speech_ram_threshold.h"

#include <charconv>

#include "database/preference_store.h"
#include "utils/utf8.h"

namespace tavrelo::memory {

float parse_speech_ram_threshold(const std::optional<std::string>& stored) {
  if (!stored) return kDefaultSpeechRamThreshold;
  std::string_view text = utf8::trim_white_space(*stored);
  // A leading plus sign is a valid float text, which from_chars alone refuses.
  if (text.starts_with('+') && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return kDefaultSpeechRamThreshold;
  return value;
}

float speech_ram_threshold() {
  return parse_speech_ram_threshold(database::preference_or_none(kSpeechRamThresholdKey));
}

}  // namespace tavrelo::memory
