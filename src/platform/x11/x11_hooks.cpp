#include "platform/x11/x11_hooks.h"

#include <X11/X.h>

#include <algorithm>
#include <vector>

#include "platform/x11/key_positions.h"
#include "utils/log.h"

namespace tavrelo::platform::x11 {

namespace {

constexpr std::int32_t kWheelStep = 120;
constexpr std::string_view kHoldLogTarget = "tavrelo_lib::platform::x11_hooks";
// The recording reports a mark or a key within a round trip or two; this long means it lost it.
constexpr auto kMarkWait = std::chrono::seconds(1);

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

X11Hooks::X11Hooks(std::string display_name, InputCore& core, X11Keyboard& keyboard, InjectedKeyLog& injected,
                   X11Injection& injection)
    : display_name_(std::move(display_name)),
      core_(core),
      keyboard_(keyboard),
      injected_(injected),
      injection_(injection) {}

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
  {
    std::lock_guard dispatching(dispatch_mutex_);
    handle_locked(input);
  }
  std::lock_guard guard(observer_mutex_);
  if (observer_) observer_(std::chrono::steady_clock::now() - arrived);
}

bool X11Hooks::is_mark(const RecordedInput& input) const {
  return (input.type == KeyPress || input.type == KeyRelease) && injection_.mark_keycode() == input.detail;
}

void X11Hooks::handle_locked(const RecordedInput& input) {
  if (is_mark(input)) {
    if (input.type != KeyRelease) return;
    if (mode_ == Mode::paused) {
      mark_seen_ = true;
    } else if (mode_ == Mode::holding) {
      mode_ = Mode::live;
    }
    mode_changed_.notify_all();
    return;
  }
  if (mode_ == Mode::paused) {
    paused_.push_back(input);
    return;
  }
  if (input.type != KeyPress && input.type != KeyRelease) return receive_button(input);
  const bool down = input.type == KeyPress;
  // A key the grab took never reached the application: it comes back when the hold ends. The grab's
  // copy names its key by code, direction and millisecond, which one of ours can share.
  if (mode_ == Mode::holding && !injected_.continues_batch(input.detail, down) &&
      injection_.grabbed(input.detail, down, input.time_ms))
    return;
  deliver_key(input, injected_.match(input.detail, down));
}

void X11Hooks::resume_live_locked() {
  mode_ = Mode::live;
  for (const RecordedInput& input : std::exchange(paused_, {})) handle_locked(input);
}

void X11Hooks::resume_into_hold_locked() {
  mode_ = Mode::holding;
  for (const RecordedInput& input : std::exchange(paused_, {})) handle_locked(input);
}

bool X11Hooks::hold_keys(const std::function<bool()>& claim) {
  std::lock_guard holding(hold_mutex_);
  if (!injection_.mark_keycode() || !recording() || injection_.holding()) return claim();
  {
    std::unique_lock dispatching(dispatch_mutex_);
    // The end mark of the hold before must have passed: the keys after it reached the application.
    mode_changed_.wait_for(dispatching, kMarkWait, [this] { return mode_ == Mode::live; });
    mode_ = Mode::paused;
    paused_.clear();
    mark_seen_ = false;
  }
  const bool grabbed = injection_.begin_hold();
  std::unique_lock dispatching(dispatch_mutex_);
  if (!grabbed) {
    resume_live_locked();
    dispatching.unlock();
    log::warn(kHoldLogTarget,
              "[X11] Another program holds the keyboard: keys typed during this expansion are not held");
    return claim();
  }
  // Every key before the mark is in: the grab's copy tells which of them the application never had.
  if (!mode_changed_.wait_for(dispatching, kMarkWait, [this] { return mark_seen_; }))
    log::warn(kHoldLogTarget, "[X11] The recording did not report the start of a hold in time");
  resume_into_hold_locked();
  dispatching.unlock();
  if (claim()) return true;
  injection_.end_hold();
  return false;
}

void X11Hooks::release_keys_if(const std::function<bool()>& may_release) {
  std::lock_guard holding(hold_mutex_);
  if (!injection_.holding() || !may_release()) return;
  injection_.end_hold();
}

void X11Hooks::let_held_keys_through() {
  std::lock_guard holding(hold_mutex_);
  injection_.suspend_hold();
}

void X11Hooks::hold_keys_again() {
  std::lock_guard holding(hold_mutex_);
  if (!injection_.resume_hold())
    log::warn(kHoldLogTarget,
              "[X11] Another program holds the keyboard: keys typed during this expansion are not held");
}

void X11Hooks::await_injected_keys() {
  if (!recording()) return;
  if (!injected_.await_presses_matched(kMarkWait))
    log::warn(kHoldLogTarget, "[X11] The recording did not report the keys this program typed in time");
  // The last of them may still be passing the procedures.
  std::lock_guard dispatched(dispatch_mutex_);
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
  // The recording reports what the server has already sent on to the focused application.
  event.flags |= key_flag::kDelivered;
  event.time_ms = time_ms;
}

void X11Hooks::deliver_key(const RecordedInput& input, const std::optional<SentReport>& sent) {
  const bool down = input.type == KeyPress;
  std::vector<KeyEvent> events;
  if (sent && !sent->users) {
    events = sent->reports;
    for (auto& event : events) event.flags |= key_flag::kInjected;
  } else {
    // A key given back through a spare code is reported as the key it stands for.
    const std::uint8_t keycode = sent && sent->as_keycode != 0 ? sent->as_keycode : input.detail;
    KeyEvent event;
    event.vk = keyboard_.vk_of_keycode(keycode);
    if (const auto position = position_of_keycode(keycode)) {
      event.scan = position->scan;
      if (position->extended) event.flags |= key_flag::kExtended;
    } else {
      event.scan = keycode >= kKeycodeOffset ? keycode - kKeycodeOffset : 0;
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
