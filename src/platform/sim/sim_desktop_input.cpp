#include "platform/sim/sim_desktop.h"
#include "platform/unicode.h"

// The user's keyboard and mouse.
namespace tavrelo::platform::sim {

namespace {

std::vector<InputItem> as_items(const std::vector<InputRecord>& strokes) {
  std::vector<InputItem> items;
  items.reserve(strokes.size());
  for (const InputRecord& record : strokes) items.emplace_back(KeyInput{record, false, 0});
  return items;
}

}  // namespace

void SimDesktop::user_input(std::vector<InputItem> items) {
  pipeline_.wait_processed(pipeline_.enqueue(std::move(items)));
}

void SimDesktop::settle() {
  pipeline_.wait_idle();
}

void SimDesktop::type_text(std::string_view text, Clock::Duration per_key) {
  // Keys follow a schedule from the start, so a clock moved on meanwhile is not lost.
  Clock::SteadyTime next_key = core_.clock->steady_now();
  for (char32_t ch : utf8_to_utf32(text)) {
    LayoutId layout = layout::kUnitedStates;
    {
      std::lock_guard guard(core_.mutex);
      if (const SimApp* app = core_.foreground_app()) layout = app->setup.layout;
    }
    user_input(as_items(strokes_for_char(ch, layout)));
    if (per_key <= Clock::Duration::zero()) continue;
    next_key += per_key;
    std::mutex mutex;
    std::condition_variable never_notified;
    std::unique_lock lock(mutex);
    core_.clock->wait_until(lock, never_notified, next_key, [] { return false; });
  }
}

void SimDesktop::press_chord(const Chord& chord, int times) {
  for (int i = 0; i < times; ++i) user_input(as_items(strokes_for_chord(chord)));
}

void SimDesktop::key_down(VirtualKey key) {
  user_input(as_items({user_key(key, false)}));
}

void SimDesktop::key_up(VirtualKey key) {
  user_input(as_items({user_key(key, true)}));
}

void SimDesktop::click() {
  user_input({MouseInput{msg::kLeftButtonDown, 0}, MouseInput{msg::kLeftButtonUp, 0}});
}

void SimDesktop::scroll(std::int32_t wheel_delta) {
  user_input({MouseInput{msg::kMouseWheel, wheel_delta}});
}

}  // namespace tavrelo::platform::sim
