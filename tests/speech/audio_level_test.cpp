#include "speech/audio_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tavrelo::speech {
namespace {

std::vector<float> constant(std::size_t count, float value) { return std::vector<float>(count, value); }

std::vector<float> sine(float frequency_hz, std::size_t count) {
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = std::sin(2.0f * std::numbers::pi_v<float> * frequency_hz * static_cast<float>(i) / kSampleRate);
  return samples;
}

TEST(AudioLevel, LoudnessAndSpeechGuess) {
  struct Case {
    std::string name;
    std::vector<float> samples;
    float peak_db;
    float level;
    bool is_speech;
  };
  const auto at_db = [](float db) { return std::pow(10.0f, db / 20.0f); };  // a constant slice's rms
  for (const Case& c : std::vector<Case>{
           {"eight halves", constant(8, 0.5f), -6.0206f, 0.8997f, true},
           {"silence", constant(1600, 0.0f), -96.0f, 0.0f, false},
           {"empty", {}, -96.0f, 0.0f, false},
           {"beyond full scale", constant(64, 2.0f), 6.0206f, 1.0f, true},
           {"very quiet", constant(32, 0.000001f), -96.0f, 0.0f, false},
           {"just above the speech threshold", constant(32, at_db(-41.9f)), -41.9f, 0.3017f, true},
           {"just below the speech threshold", constant(32, at_db(-42.1f)), -42.1f, 0.2983f, false},
           {"below the meter", constant(32, at_db(-70.0f)), -70.0f, 0.0f, false},
       }) {
    const AudioLevel measured = measure_audio_level(c.samples);
    EXPECT_NEAR(measured.peak_db, c.peak_db, 1e-3) << c.name;
    EXPECT_NEAR(measured.level, c.level, 1e-3) << c.name;
    EXPECT_LE(measured.level, 1.0f) << c.name;
    EXPECT_EQ(measured.is_speech, c.is_speech) << c.name;
  }
}

TEST(AudioLevel, ShortSlicesScaleTheLevelPerBand) {
  const AudioLevel measured = measure_audio_level(constant(8, 0.5f));
  const std::vector<float> factors = {0.65f, 0.65f, 0.65f, 1.0f, 1.0f, 1.0f, 1.0f, 0.85f, 0.85f, 0.85f, 0.55f, 0.55f};
  for (std::size_t band = 0; band < kBandCount; ++band)
    EXPECT_NEAR(measured.frequency_bands[band], measured.level * factors[band], 1e-6) << band;
  EXPECT_NEAR(measured.frequency_bands[0], 0.585f, 1e-3);
  EXPECT_NEAR(measured.frequency_bands[10], 0.495f, 1e-3);
}

TEST(AudioLevel, LongSlicesMeasureEachBandCentre) {
  const AudioLevel tone = measure_audio_level(sine(1000.0f, 16'000));
  EXPECT_NEAR(tone.peak_db, -3.0103f, 1e-2);
  EXPECT_NEAR(tone.level, 0.9498f, 1e-3);
  EXPECT_TRUE(tone.is_speech);
  for (std::size_t band = 0; band < kBandCount; ++band) {
    if (kBandCentresHz[band] == 1000.0f) {
      EXPECT_NEAR(tone.frequency_bands[band], 0.8997f, 2e-3);  // magnitude 0.5: -6 dB
    } else {
      EXPECT_LT(tone.frequency_bands[band], 0.05f) << kBandCentresHz[band];
    }
  }

  const AudioLevel silent = measure_audio_level(constant(1600, 0.0f));
  for (float band : silent.frequency_bands) EXPECT_EQ(band, 0.0f);
  const AudioLevel clipped = measure_audio_level(constant(64, 2.0f));
  for (float band : clipped.frequency_bands) EXPECT_LE(band, 1.0f);
}

TEST(AudioLevel, EventPayloadKeepsItsFieldOrder) {
  const Json payload = to_json(measure_audio_level(constant(4, 0.0f)));
  std::vector<std::string> keys;
  for (const auto& [key, value] : payload.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"level", "peak_db", "is_speech", "frequency_bands"}));
  EXPECT_EQ(payload["frequency_bands"].size(), kBandCount);
  EXPECT_EQ(payload["is_speech"], false);
}

}  // namespace
}  // namespace tavrelo::speech
