#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speech/read_aloud/tts_options.h"

// The built-in voice: a harmonic tone as long as the text's words, shaped by the voice preset,
// pitch, speed and expressiveness. It never fails, and its work is bounded: the sample rate is
// held within 8 kHz to 48 kHz, the speed within 0.5 to 4, the tone at 10 minutes.
namespace tavrelo::speech {

inline constexpr std::uint32_t kMinToneSampleRate = 8'000;
inline constexpr std::uint32_t kMaxToneSampleRate = 48'000;
inline constexpr float kMinToneSpeed = 0.5f;
inline constexpr float kMaxToneSpeed = 4.0f;
inline constexpr float kMaxToneSeconds = 600.0f;

// What is spoken: trimmed (a blank text becomes a sentence asking for text), expressive tags
// removed when `paralinguistics_enabled` is off, the first character upper-cased and a final
// "." added unless the text ends with ".", "!", "?", "," or "-".
std::string prepare_tone_text(std::string_view text, bool paralinguistics_enabled);

// Words between Unicode white space.
std::uint64_t count_spoken_words(std::string_view text);

std::uint32_t bounded_sample_rate(std::uint32_t sample_rate);
// Not-a-number counts as the slowest speed.
float bounded_speed(float speed);

// The 16-bit samples of the tone for `prepared` text.
std::vector<std::int16_t> synthesize_tone_samples(std::string_view prepared, const TtsOptions& options);

// The WAV file itself, and the result's other fields (its `audio_base64` left empty): what a
// native playback needs, without the base64 text the pages need.
struct ToneSpeech {
  std::vector<std::uint8_t> wav;
  TtsSynthesizeResult result;
};
ToneSpeech synthesize_tone_wav(std::string_view text, const TtsOptions& options);

TtsSynthesizeResult synthesize_tone_speech(std::string_view text, const TtsOptions& options);

}  // namespace tavrelo::speech
