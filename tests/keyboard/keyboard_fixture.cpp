#include "keyboard/keyboard_fixture.h"

namespace tavrelo::keyboard::tests {

KeyboardFixture::KeyboardFixture() {
  platform::PlatformOptions options;
  options.data_dir = temp_ / "data";
  options.profile_root = temp_ / "profile";
  options.clock = clock_;
  auto created = platform::make_platform("sim", std::move(options));
  EXPECT_TRUE(created.ok());
  platform_ = std::move(created).value();
  desktop_ = platform_->sim();
}

KeyboardFixture::~KeyboardFixture() {
  listener_.reset();
}

void KeyboardFixture::start() {
  KeyObservers observers;
  observers.record_keystroke = [this](bool) { ++keystrokes_; };
  observers.record_pointer_event = [this] { ++pointer_events_; };
  observers.store_typed_text = [this](std::string text) {
    std::lock_guard lock(mutex_);
    stored_.push_back(std::move(text));
  };
  listener_ = std::make_unique<KeyboardListener>(
      platform_, state_,
      TriggerHandOff{[this](const BufferSnapshot& snapshot) {
                       std::lock_guard lock(mutex_);
                       snapshots_.push_back(snapshot);
                       return snapshots_ask_for_wake_.load();
                     },
                     [this] {
                       const platform::ThreadId thread = platform_->messaging().current_thread_id();
                       std::lock_guard lock(mutex_);
                       wake_threads_.push_back(thread);
                     }},
      nullptr, std::move(observers), allow_secure_input_);
  listener_->start();
}

platform::sim::AppInfo KeyboardFixture::start_app(std::string exe, void (*tweak)(platform::sim::AppSetup&)) {
  platform::sim::AppSetup setup;
  setup.exe_name = std::move(exe);
  setup.title = u"Untitled";
  if (tweak) tweak(setup);
  return desktop_->create_app(std::move(setup));
}

std::vector<std::string> KeyboardFixture::snapshots() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& snapshot : snapshots_) texts.push_back(snapshot.text);
  return texts;
}

std::vector<platform::ThreadId> KeyboardFixture::wake_threads() const {
  std::lock_guard lock(mutex_);
  return wake_threads_;
}

BufferSnapshot KeyboardFixture::last_snapshot() const {
  std::lock_guard lock(mutex_);
  return snapshots_.empty() ? BufferSnapshot{} : snapshots_.back();
}

std::vector<std::string> KeyboardFixture::stored_texts() const {
  std::lock_guard lock(mutex_);
  return stored_;
}

}  // namespace tavrelo::keyboard::tests
