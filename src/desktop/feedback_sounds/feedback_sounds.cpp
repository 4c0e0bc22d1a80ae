#include "desktop/feedback_sounds/feedback_sounds.h"

#include "database/preference_store.h"
#include "database/runtime_settings.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::services {

namespace {

std::optional<SoundSlot> insert_sound_slot(const std::optional<std::string>& theme) {
  if (theme == "silent") return std::nullopt;
  if (theme == "mechanical") return SoundSlot::mechanical;
  if (theme == "glass") return SoundSlot::glass;
  if (theme == "water") return SoundSlot::water;
  return SoundSlot::snippet;
}

bool audio_feedback_on() {
  return database::runtime_settings().audio_feedback.load();
}

GuardedValue<std::shared_ptr<FeedbackSounds>>& installed() {
  static GuardedValue<std::shared_ptr<FeedbackSounds>> sounds;
  return sounds;
}

}  // namespace

FeedbackSounds::FeedbackSounds(SoundStore store, platform::AudioOut& audio, std::shared_ptr<Clock> clock,
                               PreferenceReader read_preference)
    : store_(std::move(store)),
      read_preference_(read_preference ? std::move(read_preference)
                                       : PreferenceReader(database::preference_or_none)),
      player_(audio, std::move(clock)) {}

void FeedbackSounds::play_insert_sound() {
  if (!audio_feedback_on()) return;
  if (const auto slot = insert_sound_slot(read_preference_("sound_theme"))) play(*slot);
}

void FeedbackSounds::play_clipboard_sound() {
  if (audio_feedback_on()) play(SoundSlot::clipboard);
}

void FeedbackSounds::play_toggle_sound() {
  if (audio_feedback_on()) play(SoundSlot::toggle);
}

void FeedbackSounds::play(SoundSlot slot) {
  // The slot's bytes are shared, never changed: the player holds them without a copy.
  if (SoundBytes bytes = store_.bytes(slot)) player_.play(std::string(file_name(slot)), std::move(bytes));
}

InstalledFeedbackSounds::InstalledFeedbackSounds(std::shared_ptr<FeedbackSounds> sounds)
    : sounds_(std::move(sounds)) {
  installed().set(sounds_);
}

namespace {

std::shared_ptr<FeedbackSounds> start_up_sounds(platform::AudioOut& audio, std::shared_ptr<Clock> clock) {
  load_feedback_sounds();
  return std::make_shared<FeedbackSounds>(feedback_sound_store(), audio, std::move(clock));
}

}  // namespace

InstalledFeedbackSounds::InstalledFeedbackSounds(platform::AudioOut& audio, std::shared_ptr<Clock> clock)
    : InstalledFeedbackSounds(start_up_sounds(audio, std::move(clock))) {}

InstalledFeedbackSounds::~InstalledFeedbackSounds() {
  installed().set(nullptr);
  if (sounds_) sounds_->stop();
}

void play_insert_sound() {
  if (const auto sounds = installed().get()) sounds->play_insert_sound();
}

void play_clipboard_sound() {
  if (const auto sounds = installed().get()) sounds->play_clipboard_sound();
}

void play_toggle_sound() {
  if (const auto sounds = installed().get()) sounds->play_toggle_sound();
}

}  // namespace tavrelo::services
