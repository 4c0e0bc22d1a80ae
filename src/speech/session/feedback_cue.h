#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Whether and in which sound pack a feedback cue sounds. The tone itself is the tone player's,
// which runs on a short-lived thread of its own so that no caller waits for playback.
namespace tavrelo::speech {

using FeedbackTonePlayer = std::function<void(const std::string& soundpack, std::uint8_t cue)>;

// Installed once at start-up; until then cues are decided but nothing sounds.
void set_feedback_tone_player(FeedbackTonePlayer player);

// Returns at once: muted cues and the "silent" pack start nothing; otherwise one thread plays the
// pack's tone for `cue`.
void play_feedback_cue(std::uint8_t cue);

}  // namespace tavrelo::speech
