#include "desktop/feedback_sounds/sound_tool/tone_synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "desktop/feedback_sounds/sound_store.h"

namespace tavrelo::services::sound_tool {

namespace {

constexpr double kFadeSeconds = 0.004;

// A fixed linear congruential sequence: the same noise, so the same files, on every build.
class NoiseSource {
 public:
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
  }

 private:
  std::uint64_t state_ = 0x5EED;
};

double fade(double time, double length) {
  return std::clamp(std::min(time, length - time) / kFadeSeconds, 0.0, 1.0);
}

}  // namespace

std::vector<float> synthesise(const ToneSpec& tone) {
  const auto frames = static_cast<std::size_t>(tone.seconds * kSampleRate);
  std::vector<float> samples(frames);
  std::vector<double> phases(tone.partials.size(), 0.0);
  NoiseSource noise;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const double time = static_cast<double>(frame) / kSampleRate;
    const double progress = time / tone.seconds;
    double value = tone.noise_amplitude * std::exp(-tone.noise_decay_per_second * time) * noise.next();
    for (std::size_t index = 0; index < tone.partials.size(); ++index) {
      const Partial& partial = tone.partials[index];
      const double frequency = partial.start_hz + (partial.end_hz - partial.start_hz) * progress;
      phases[index] += 2.0 * std::numbers::pi * frequency / kSampleRate;
      value += partial.amplitude * std::exp(-partial.decay_per_second * time) * std::sin(phases[index]);
    }
    samples[frame] = static_cast<float>(std::clamp(value * fade(time, tone.seconds), -1.0, 1.0));
  }
  return samples;
}

std::vector<FeedbackSoundSpec> feedback_sound_specs() {
  return {
      // Two quick rising notes.
      {file_name(SoundSlot::clipboard),
       {0.16, {{880, 880, 0.30, 18}, {1320, 1330, 0.25, 10}, {2640, 2650, 0.05, 30}}, 0, 0}},
      // A soft single note.
      {file_name(SoundSlot::snippet), {0.12, {{660, 650, 0.40, 22}, {1320, 1300, 0.10, 35}}, 0, 0}},
      // A short two-tone blip.
      {file_name(SoundSlot::toggle), {0.08, {{520, 520, 0.30, 30}, {780, 780, 0.25, 30}}, 0, 0}},
      // A key click: a noise burst over a low thump.
      {file_name(SoundSlot::mechanical), {0.06, {{140, 90, 0.35, 60}}, 0.45, 120}},
      // A bell: a high note with inharmonic partials ringing out.
      {file_name(SoundSlot::glass),
       {0.30, {{2093, 2093, 0.22, 9}, {5230, 5230, 0.10, 14}, {7550, 7550, 0.05, 20}}, 0, 0}},
      // A droplet: a quick upward glide.
      {file_name(SoundSlot::water), {0.10, {{380, 1250, 0.40, 25}, {760, 2500, 0.06, 40}}, 0, 0}},
  };
}

}  // namespace tavrelo::services::sound_tool
