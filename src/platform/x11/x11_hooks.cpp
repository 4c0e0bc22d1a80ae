#include "platform/x11/x11_hooks.h"

#include <X11/X.h>

#include <algorithm>
#include <vector>

#include "platform/x11/key_positions.h"

namespace tavrelo::platform::x11 {

namespace {

constexpr std::int32_t kWheelStep = 120;

struct ButtonMessages {
  std::uint32_t down;
  std::uint32_t up;
};

std::optional<ButtonMessages> messages_of_button(std::uint8_t button) {
  switch (button) {
    case Button1:
      return ButtonMessages{msg::kLeftButtonDown, msg::kLeftButtonUp};
    case Button2:
      return ButtonMessages{msg::kMiddleButtonDown, msg::kMiddleButtonUp};
    case Button3:
      return ButtonMessages{msg::kRightButtonDown, msg::kRightButtonUp};
    default:
      return std::nullopt;
  }
}

}  // namespace

X11Hooks::X11Hooks(std::string display_name, InputCore& core, X11Keyboard& keyboard, InjectedKeyLog& injected)
    : display_name_(std::move(display_name)), core_(core), keyboard_(keyboard), injected_(injected) {}

X11Hooks::~X11Hooks() {
  std::unique_ptr<KeyRecorder> recorder;
  {
    std::lock_guard guard(recorder_mutex_);
    recorder = std::move(recorder_);
  }
}

Result<void> X11Hooks::start() {
  auto recorder = KeyRecorder::start(display_name_, [this](const RecordedInput& input) { receive(input); });
  if (!recorder) return recorder.error();
  std::lock_guard guard(recorder_mutex_);
  recorder_ = std::move(recorder).value();
  return {};
}

bool X11Hooks::recording() {
  std::lock_guard guard(recorder_mutex_);
  return recorder_ && recorder_->alive();
}

Result<HookHandle> X11Hooks::install(MessageQueue& queue, HookEntry entry) {
  // A recording lost with its connection starts again when the program reinstalls its hooks.
  if (!recording()) {
    std::unique_ptr<KeyRecorder> stopped;
    {
      std::lock_guard guard(recorder_mutex_);
      stopped = std::move(recorder_);
    }
    stopped.reset();
    if (auto restarted = start(); !restarted) return restarted.error();
  }
  std::lock_guard guard(core_.mutex);
  const auto found = core_.queues.find(queue.thread_id());
  if (found == core_.queues.end()) return Error("The thread has no message queue. (os error 1444)");
  entry.queue = found->second;
  entry.handle = core_.next_hook++;
  core_.hooks.push_back(std::move(entry));
  return core_.hooks.back().handle;
}

Result<HookHandle> X11Hooks::install_keyboard_hook(MessageQueue& queue, KeyboardHookProc proc) {
  HookEntry entry;
  entry.kind = HookKind::keyboard;
  entry.keyboard = std::move(proc);
  return install(queue, std::move(entry));
}

Result<HookHandle> X11Hooks::install_mouse_hook(MessageQueue& queue, MouseHookProc proc) {
  HookEntry entry;
  entry.kind = HookKind::mouse;
  entry.mouse = std::move(proc);
  return install(queue, std::move(entry));
}

bool X11Hooks::uninstall(HookHandle hook) {
  std::lock_guard guard(core_.mutex);
  return std::erase_if(core_.hooks, [&](const HookEntry& entry) { return entry.handle == hook; }) > 0;
}

bool X11Hooks::is_installed(HookHandle hook) {
  if (!recording()) return false;
  std::lock_guard guard(core_.mutex);
  return std::any_of(core_.hooks.begin(), core_.hooks.end(),
                     [&](const HookEntry& entry) { return entry.handle == hook; });
}

void X11Hooks::on_dispatched(std::function<void(std::chrono::nanoseconds)> observer) {
  std::lock_guard guard(observer_mutex_);
  observer_ = std::move(observer);
}

void X11Hooks::receive(const RecordedInput& input) {
  const auto arrived = std::chrono::steady_clock::now();
  if (input.type == KeyPress || input.type == KeyRelease)
    receive_key(input);
  else
    receive_button(input);
  std::lock_guard guard(observer_mutex_);
  if (observer_) observer_(std::chrono::steady_clock::now() - arrived);
}

void X11Hooks::complete(KeyEvent& event, bool down, std::uint32_t time_ms) {
  const auto any_held = [&](VirtualKey generic, VirtualKey left, VirtualKey right) {
    return held_[generic] || held_[left] || held_[right];
  };
  const bool alt_held = any_held(vk::kAlt, vk::kLeftAlt, vk::kRightAlt);
  const bool ctrl_held = any_held(vk::kControl, vk::kLeftControl, vk::kRightControl);
  const bool is_alt = event.vk == vk::kAlt || event.vk == vk::kLeftAlt || event.vk == vk::kRightAlt;
  // Keys typed while Alt is held (without Ctrl) are system keys, as the Alt key itself is.
  const bool system_key = (alt_held || is_alt) && !ctrl_held;
  if (down)
    event.message = system_key ? msg::kSysKeyDown : msg::kKeyDown;
  else
    event.message = system_key ? msg::kSysKeyUp : msg::kKeyUp;
  if (!down) event.flags |= key_flag::kUp;
  if (alt_held) event.flags |= key_flag::kAltDown;
  event.time_ms = time_ms;
}

void X11Hooks::receive_key(const RecordedInput& input) {
  const bool down = input.type == KeyPress;

  std::vector<KeyEvent> events;
  if (auto ours = injected_.match(input.detail, down)) {
    events = std::move(*ours);
    for (auto& event : events) event.flags |= key_flag::kInjected;
  } else {
    KeyEvent event;
    event.vk = keyboard_.vk_of_keycode(input.detail);
    if (const auto position = position_of_keycode(input.detail)) {
      event.scan = position->scan;
      if (position->extended) event.flags |= key_flag::kExtended;
    } else {
      event.scan = input.detail >= kKeycodeOffset ? input.detail - kKeycodeOffset : 0;
    }
    events.push_back(event);
  }
  for (auto& event : events) {
    complete(event, down, input.time_ms);
    dispatch<KeyEvent, KeyboardHookProc>(event, HookKind::keyboard);
    held_[event.vk] = down;
  }
  // After the procedures, which read the key states from before this event.
  keyboard_.note_recorded_key(input.detail, down);
}

void X11Hooks::receive_button(const RecordedInput& input) {
  MouseEvent event;
  event.position = {input.root_x, input.root_y};
  event.time_ms = input.time_ms;
  if (input.type == MotionNotify) {
    event.message = msg::kMouseMove;
  } else if (input.detail == Button4 || input.detail == Button5) {
    if (input.type != ButtonPress) return;  // a wheel step is one press and release
    event.message = msg::kMouseWheel;
    event.wheel_delta = input.detail == Button4 ? kWheelStep : -kWheelStep;
  } else if (const auto messages = messages_of_button(input.detail)) {
    event.message = input.type == ButtonPress ? messages->down : messages->up;
  } else {
    return;
  }
  dispatch<MouseEvent, MouseHookProc>(event, HookKind::mouse);
}

template <typename Event, typename Proc>
void X11Hooks::dispatch(const Event& event, HookKind kind) {
  std::vector<std::pair<std::shared_ptr<QueueState>, Proc>> chain;
  Clock::Duration timeout;
  {
    std::lock_guard guard(core_.mutex);
    for (auto it = core_.hooks.rbegin(); it != core_.hooks.rend(); ++it) {
      if (it->kind != kind) continue;
      if constexpr (std::is_same_v<Proc, KeyboardHookProc>)
        chain.emplace_back(it->queue, it->keyboard);
      else
        chain.emplace_back(it->queue, it->mouse);
    }
    timeout = core_.hook_timeout;
  }
  for (const auto& [queue, proc] : chain) {
    auto call = std::make_shared<HookCall>(HookCall{event, proc});
    if (queue->call_hook(call, timeout) == HookVerdict::swallow) return;
  }
}

}  // namespace tavrelo::platform::x11
