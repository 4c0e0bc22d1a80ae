#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio_out.h"
#include "desktop/feedback_sounds/sound_player.h"
#include "desktop/feedback_sounds/sound_store.h"
#include "utils/clock.h"

// The native sounds that go with an insertion, a copy and a switch. They play only while the
// audio-feedback switch (the in-memory copy of the preference "audio_feedback") is on.
namespace tavrelo::services {

// A stored preference; none when missing or unreadable.
using PreferenceReader = std::function<std::optional<std::string>(std::string_view key)>;

class FeedbackSounds {
 public:
  // `read_preference` defaults to the preference store.
  FeedbackSounds(SoundStore store, platform::AudioOut& audio, std::shared_ptr<Clock> clock,
                 PreferenceReader read_preference = {});

  // The sound of the theme in "sound_theme", read now and compared exactly: "silent" plays
  // nothing; "mechanical", "glass" and "water" their theme; anything else (missing included)
  // the snippet sound. Returns at once.
  void play_insert_sound();
  // Whatever the theme. Returns at once.
  void play_clipboard_sound();
  void play_toggle_sound();

  std::size_t playing() const { return player_.playing(); }
  // Cuts the sounds short and plays no more; returns once no sound thread is left.
  void stop() { player_.stop(); }

 private:
  void play(SoundSlot slot);

  SoundStore store_;
  PreferenceReader read_preference_;
  SoundPlayer player_;
};

// Installs `sounds` for the process-wide calls below until this object goes, then stops them:
// afterwards no sound thread is left, whoever still holds the sounds. Destroy it before the
// platform whose audio output the sounds use.
class InstalledFeedbackSounds {
 public:
  explicit InstalledFeedbackSounds(std::shared_ptr<FeedbackSounds> sounds);
  // The start-up form: loads the sound files once (load_feedback_sounds) and plays them on
  // `audio`, timed by `clock`.
  InstalledFeedbackSounds(platform::AudioOut& audio, std::shared_ptr<Clock> clock);
  ~InstalledFeedbackSounds();
  InstalledFeedbackSounds(const InstalledFeedbackSounds&) = delete;
  InstalledFeedbackSounds& operator=(const InstalledFeedbackSounds&) = delete;

  FeedbackSounds& sounds() { return *sounds_; }

 private:
  std::shared_ptr<FeedbackSounds> sounds_;
};

// Through the installed sounds; nothing plays while none are installed.
void play_insert_sound();
void play_clipboard_sound();
void play_toggle_sound();

}  // namespace tavrelo::services
