#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio_out.h"

// The feedback cues' sounds: a short sine sweep per sound pack and cue, computed on the spot.
namespace tavrelo::speech {

inline constexpr std::uint32_t kFeedbackToneRate = 44'100;

// The cue's mono samples at 44.1 kHz: the pack's sweep with a 10 % fade-in and a 20 % fade-out.
// Packs other than "minimal_click" and "soft_pop" (exact names) sound as "modern_chime"; cues
// above 4 sound as cue 4.
std::vector<float> synthesize_feedback_samples(std::string_view soundpack, std::uint8_t cue);

// Plays the cue on the default output and waits for it to end; without an output the cue is
// skipped with a DEBUG line.
void synthesize_feedback_tone(platform::AudioOut& audio, std::string_view soundpack, std::uint8_t cue);

}  // namespace tavrelo::speech
