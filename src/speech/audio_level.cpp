#include "speech/audio_level.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrelo::speech {

namespace {

constexpr float kSilenceDb = -96.0f;
constexpr float kBandFloorDb = -80.0f;
constexpr float kAudibleFloor = 0.00001f;
constexpr float kSpeechThresholdDb = -42.0f;
constexpr std::size_t kMinSamplesForBands = 16;
constexpr std::array<float, kBandCount> kSmallFrameFactors = {0.65f, 0.65f, 0.65f, 1.0f,  1.0f,  1.0f,
                                                              1.0f,  0.85f, 0.85f, 0.85f, 0.55f, 0.55f};

float clamp_unit(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

// dB on the meter's 60 dB scale: -60 dB and below is 0, 0 dB and above is 1.
float meter_position(float db) {
  return clamp_unit((db + 60.0f) / 60.0f);
}

float root_mean_square(std::span<const float> samples) {
  float sum = 0.0f;
  for (float x : samples) sum += x * x;
  return std::sqrt(sum / static_cast<float>(samples.size()));
}

// One bin of a discrete Fourier transform at `centre_hz`, normalised by the slice length. Goertzel's
// recurrence gives the bin's magnitude without a sine and cosine per sample; doubles keep its
// error far below the meter's resolution over long slices.
float band_magnitude(std::span<const float> samples, float centre_hz) {
  const double w = 2.0 * std::numbers::pi * static_cast<double>(centre_hz) / static_cast<double>(kSampleRate);
  const double coefficient = 2.0 * std::cos(w);
  double previous = 0.0;
  double before_previous = 0.0;
  for (const float sample : samples) {
    const double current = static_cast<double>(sample) + coefficient * previous - before_previous;
    before_previous = previous;
    previous = current;
  }
  const double power =
      previous * previous + before_previous * before_previous - coefficient * previous * before_previous;
  return static_cast<float>(std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size()));
}

float band_level(float magnitude) {
  if (magnitude <= kAudibleFloor) return 0.0f;
  return meter_position(std::max(20.0f * std::log10(magnitude), kBandFloorDb));
}

}  // namespace

AudioLevel measure_audio_level(std::span<const float> samples) {
  AudioLevel measured;
  if (samples.empty()) return measured;

  const float rms = root_mean_square(samples);
  measured.peak_db = rms > kAudibleFloor ? std::max(20.0f * std::log10(rms), kSilenceDb) : kSilenceDb;
  measured.level = meter_position(measured.peak_db);
  measured.is_speech = measured.peak_db > kSpeechThresholdDb;

  for (std::size_t band = 0; band < kBandCount; ++band) {
    measured.frequency_bands[band] = samples.size() >= kMinSamplesForBands
                                         ? band_level(band_magnitude(samples, kBandCentresHz[band]))
                                         : clamp_unit(measured.level * kSmallFrameFactors[band]);
  }
  return measured;
}

Json to_json(const AudioLevel& level) {
  return Json{{"level", level.level},
              {"peak_db", level.peak_db},
              {"is_speech", level.is_speech},
              {"frequency_bands", level.frequency_bands}};
}

}  // namespace tavrelo::speech
