#include "speech/session/feedback_cue.h"

#include <mutex>
#include <thread>

#include "speech/settings/feedback_cue_state.h"

namespace tavrelo::speech {

namespace {

std::mutex& tone_player_mutex() {
  static std::mutex mutex;
  return mutex;
}

FeedbackTonePlayer& installed_tone_player() {
  static FeedbackTonePlayer player;
  return player;
}

}  // namespace

void set_feedback_tone_player(FeedbackTonePlayer player) {
  std::lock_guard lock(tone_player_mutex());
  installed_tone_player() = std::move(player);
}

void play_feedback_cue(std::uint8_t cue) {
  if (feedback_muted()) return;
  std::string soundpack = feedback_soundpack();
  if (soundpack == "silent") return;
  FeedbackTonePlayer player;
  {
    std::lock_guard lock(tone_player_mutex());
    player = installed_tone_player();
  }
  if (!player) return;
  std::thread([player = std::move(player), soundpack = std::move(soundpack), cue] {
    player(soundpack, cue);
  }).detach();
}

}  // namespace tavrelo::speech
