#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "utils/json_record.h"

// What the pages send to the built-in voice, and what it gives back.
namespace tavrelo::speech {

inline constexpr std::string_view kDefaultVoiceId = "system-default";

struct TtsOptions {
  std::optional<std::string> voice_id;  // none: "system-default"
  float speed = 1.0f;
  float pitch = 1.0f;
  float emotion_exaggeration = 1.0f;
  bool paralinguistics_enabled = true;  // off: expressive tags such as "[laugh]" are removed
  std::uint32_t sample_rate = 24'000;
  std::string language = "id";        // recorded by the speak command only
  std::optional<std::string> source;  // recorded by the speak command only
};

struct TtsSynthesizeResult {
  std::string audio_base64;  // a 16-bit mono PCM WAV file
  std::uint32_t sample_rate = 0;
  std::uint64_t duration_ms = 0;
  std::uint64_t text_length = 0;  // UTF-8 bytes of the prepared text
  std::string voice_id;
  bool is_fallback = false;
};

}  // namespace tavrelo::speech

namespace tavrelo::json {

// Every key may be missing, in the array form too.
template <>
struct RecordTraits<speech::TtsOptions> {
  using R = speech::TtsOptions;
  static constexpr std::string_view name = "TtsOptions";
  static auto fields() {
    const R defaults;
    return std::make_tuple(
        defaulted_field("voice_id", &R::voice_id), defaulted_field("speed", &R::speed, defaults.speed),
        defaulted_field("pitch", &R::pitch, defaults.pitch),
        defaulted_field("emotion_exaggeration", &R::emotion_exaggeration, defaults.emotion_exaggeration),
        defaulted_field("paralinguistics_enabled", &R::paralinguistics_enabled,
                        defaults.paralinguistics_enabled),
        defaulted_field("sample_rate", &R::sample_rate, defaults.sample_rate),
        defaulted_field("language", &R::language, defaults.language), defaulted_field("source", &R::source));
  }
};

template <>
struct RecordTraits<speech::TtsSynthesizeResult> {
  using R = speech::TtsSynthesizeResult;
  static constexpr std::string_view name = "TtsSynthesizeResult";
  static auto fields() {
    return std::make_tuple(field("audio_base64", &R::audio_base64), field("sample_rate", &R::sample_rate),
                           field("duration_ms", &R::duration_ms), field("text_length", &R::text_length),
                           field("voice_id", &R::voice_id), field("is_fallback", &R::is_fallback));
  }
};

}  // namespace tavrelo::json
