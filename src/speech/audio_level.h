#pragma once

// Room src/speech: speech settings, dictionary, history, retention, statistics and audio levels.
// Includes only lower rooms (docs/ARCHITECTURE.md).

#include <array>
#include <span>

#include "utils/json.h"

namespace tavrelo::speech {

inline constexpr float kSampleRate = 16'000.0f;
inline constexpr std::size_t kBandCount = 12;
inline constexpr std::array<float, kBandCount> kBandCentresHz = {80,   150,  250,  400,  650,  1000,
                                                                 1500, 2200, 3200, 4500, 6000, 7500};

// The live meter of one slice of 16 kHz mono samples: loudness, a speech guess and twelve band
// levels, each 0 to 1 (peak_db in dBFS, -96 for silence).
struct AudioLevel {
  float level = 0.0f;
  float peak_db = -96.0f;
  bool is_speech = false;
  std::array<float, kBandCount> frequency_bands{};
};

// Slices of 16 samples or more get one DFT bin per band centre; shorter slices scale the level by
// fixed per-band factors instead. An empty slice is silence.
AudioLevel measure_audio_level(std::span<const float> samples);

// The "speech://audio-level" payload: {level, peak_db, is_speech, frequency_bands}.
Json to_json(const AudioLevel& level);

}  // namespace tavrelo::speech
