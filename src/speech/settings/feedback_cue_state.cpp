#include "speech/settings/feedback_cue_state.h"

#include <atomic>

#include "utils/threads/guarded_value.h"

namespace tavrelo::speech {

namespace {

GuardedValue<std::string>& soundpack_slot() {
  static GuardedValue<std::string> slot;
  return slot;
}

std::atomic<bool>& muted_flag() {
  static std::atomic<bool> muted{false};
  return muted;
}

}  // namespace

void set_feedback_soundpack(std::string_view soundpack) {
  soundpack_slot().set(std::string(soundpack));
}

std::string feedback_soundpack() {
  std::string pack = soundpack_slot().get();
  return pack.empty() ? std::string(kDefaultSoundpack) : pack;
}

void set_feedback_muted(bool muted) {
  muted_flag().store(muted);
}

bool feedback_muted() {
  return muted_flag().load();
}

}  // namespace tavrelo::speech
