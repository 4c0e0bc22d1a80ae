#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The program's own feedback sounds, made from a few decaying sine partials and a little noise.
namespace tavrelo::services::sound_tool {

inline constexpr std::uint32_t kSampleRate = 44100;

// A sine whose frequency glides from start to end over the sound and whose level falls by
// `decay_per_second` (an exponential rate).
struct Partial {
  double start_hz = 0;
  double end_hz = 0;
  double amplitude = 0;
  double decay_per_second = 0;
};

struct ToneSpec {
  double seconds = 0;
  std::vector<Partial> partials;
  double noise_amplitude = 0;  // a short click at the start, fading at `noise_decay_per_second`
  double noise_decay_per_second = 0;
};

// Mono samples at kSampleRate with a short fade in and out, so that no sound starts or ends
// with a click of its own.
std::vector<float> synthesise(const ToneSpec& tone);

struct FeedbackSoundSpec {
  std::string_view file_name;
  ToneSpec tone;
};

// One distinct tone for each of the six feedback sound files.
std::vector<FeedbackSoundSpec> feedback_sound_specs();

}  // namespace tavrelo::services::sound_tool
