#include "host/x11/shortcut_grabs.h"

#include <poll.h>

#include <array>
#include <cstdlib>
#include <future>
#include <vector>

#include "host/x11/display_guard.h"
#include "platform/x11/abandoned_displays.h"
#include "utils/log.h"

namespace tavrelo::host::x11 {

namespace {

constexpr std::string_view kTarget = "tavrelo_lib::global_shortcuts";

using XcbError = std::unique_ptr<xcb_generic_error_t, decltype(&std::free)>;

Error connection_lost_error() {
  return Error("The X connection for global shortcuts is lost");
}

// Checked requests hand their error back here, as a value, instead of to Xlib's error handler.
XcbError check(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
  return XcbError(xcb_request_check(connection, cookie), &std::free);
}

void ungrab_key(xcb_connection_t* connection, xcb_window_t root, KeyCode keycode, unsigned state) {
  // Waited for, so that another client may grab the chord as soon as this returns.
  check(connection, xcb_ungrab_key_checked(connection, keycode, root, static_cast<std::uint16_t>(state)));
}

}  // namespace

void X11ShortcutGrabs::DisplayCloser::operator()(Display* display) const {
  unguard_display(display);
  XCloseDisplay(display);
}

Result<std::shared_ptr<X11ShortcutGrabs>> X11ShortcutGrabs::open(const std::string& display_name,
                                                                 KeySink sink) {
  static std::once_flag threads_initialised;
  std::call_once(threads_initialised, [] { XInitThreads(); });
  std::unique_ptr<Display, DisplayCloser> display(
      XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str()));
  if (!display) {
    const char* from_environment = std::getenv("DISPLAY");
    return Error("Cannot open the X display " + (display_name.empty()
                                                     ? std::string(from_environment ? from_environment : "")
                                                     : display_name));
  }
  Result<EventFd> wake = EventFd::create();
  if (!wake) return wake.error();
  return std::shared_ptr<X11ShortcutGrabs>(
      new X11ShortcutGrabs(std::move(display), std::move(*wake), std::move(sink)));  // private constructor
}

X11ShortcutGrabs::X11ShortcutGrabs(std::unique_ptr<Display, DisplayCloser> display, EventFd wake,
                                   KeySink sink)
    : display_(std::move(display)), wake_(std::move(wake)), sink_(std::move(sink)) {
  guard_display(display_.get(), &X11ShortcutGrabs::on_connection_lost, this);
  // Held keys then repeat as presses alone, without a release between them.
  XkbSetDetectableAutoRepeat(display_.get(), True, nullptr);
  masks_ = read_modifier_masks(display_.get());
  thread_ = std::thread([this] { serve(); });
}

X11ShortcutGrabs::~X11ShortcutGrabs() {
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
  }
  wake_.raise();
  thread_.join();
  if (lost_) {
    unguard_display(display_.get());
    platform::x11::abandon_display(display_.release());
  }
}

Status X11ShortcutGrabs::grab(const Shortcut& shortcut) {
  Status grabbed = connection_lost_error();
  run_on_x_thread([&] { grabbed = grab_on_x_thread(shortcut); });
  return grabbed;
}

void X11ShortcutGrabs::ungrab(const Shortcut& shortcut) {
  run_on_x_thread([&] { ungrab_on_x_thread(shortcut); });
}

void X11ShortcutGrabs::run_on_x_thread(Task task) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  {
    std::unique_lock lock(mutex_);
    if (x_thread_id_ == std::this_thread::get_id()) {
      // From a handler on the X thread: waiting for the queue would wait for ourselves.
      lock.unlock();
      task();
      return;
    }
    if (!serving_ || stopping_) return;
    // Only the queued task owns the promise: a dropped task breaks it.
    tasks_.push_back([done, task = std::move(task)] {
      task();
      done->set_value();
    });
  }
  done.reset();
  wake_.raise();
  try {
    finished.get();
  } catch (const std::future_error&) {
    // The thread ended before it ran the task.
  }
}

void X11ShortcutGrabs::serve() {
  {
    std::lock_guard guard(mutex_);
    x_thread_id_ = std::this_thread::get_id();
  }
  Display* display = display_.get();
  pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
  for (;;) {
    wake_.clear();
    if (!run_queued_tasks()) break;
    while (!lost_ && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      handle_event(event);
    }
    if (lost_) break;
    ::poll(watched, 2, -1);
  }
  if (!lost_) release_all_on_x_thread();
  std::deque<Task> dropped;
  std::lock_guard guard(mutex_);
  serving_ = false;
  dropped.swap(tasks_);
}

bool X11ShortcutGrabs::run_queued_tasks() {
  std::deque<Task> batch;
  {
    std::lock_guard guard(mutex_);
    if (stopping_) return false;
    batch.swap(tasks_);
  }
  for (Task& task : batch) task();
  return true;
}

void X11ShortcutGrabs::handle_event(const XEvent& event) {
  if (event.type == MappingNotify) {
    follow_keyboard_mapping(event.xmapping);
    return;
  }
  if (event.type != KeyPress && event.type != KeyRelease) return;
  const XKeyEvent& key = event.xkey;
  if (event.type == KeyPress) {
    if (held_ && held_->first == key.keycode) return;  // the held key repeating
    const unsigned state = significant_state(key.state, masks_);
    for (const auto& [shortcut, grab] : grabs_) {
      if (grab.keycode != key.keycode || grab.state != state) continue;
      held_.emplace(grab.keycode, shortcut);
      // A copy: the sink may grab or ungrab, which changes `grabs_`.
      const Shortcut pressed = shortcut;
      sink_(pressed, ShortcutState::pressed);
      return;
    }
    return;
  }
  if (!held_ || held_->first != key.keycode || is_repeat_release(key)) return;
  const Shortcut released = held_->second;
  held_.reset();
  sink_(released, ShortcutState::released);
}

bool X11ShortcutGrabs::is_repeat_release(const XKeyEvent& released) {
  // Servers without detectable auto-repeat send a release and a press with the same time.
  if (XEventsQueued(display_.get(), QueuedAfterReading) == 0) return false;
  XEvent next;
  XPeekEvent(display_.get(), &next);
  return next.type == KeyPress && next.xkey.keycode == released.keycode && next.xkey.time == released.time;
}

Result<X11ShortcutGrabs::KeyGrab> X11ShortcutGrabs::key_grab_of(const Shortcut& shortcut,
                                                                 const ModifierMasks& masks) const {
  const std::optional<KeySym> keysym = shortcut_keysym(shortcut.key.code);
  if (!keysym) return Error("Shortcut " + shortcut.text() + " has no key on an X11 desktop");
  const KeyCode keycode = XKeysymToKeycode(display_.get(), *keysym);
  if (keycode == 0) return Error("Shortcut " + shortcut.text() + " has no key on this keyboard");
  return KeyGrab{keycode, shortcut_state(shortcut.modifiers, masks)};
}

Status X11ShortcutGrabs::grab_on_x_thread(const Shortcut& shortcut) {
  if (lost_) return connection_lost_error();
  if (grabs_.contains(shortcut)) return {};
  const Result<KeyGrab> key = key_grab_of(shortcut, masks_);
  if (!key) return key.error();
  const KeyCode keycode = key->keycode;
  const unsigned state = key->state;

  xcb_connection_t* connection = XGetXCBConnection(display_.get());
  const xcb_window_t root = DefaultRootWindow(display_.get());
  const std::array<unsigned, 4> variants = lock_variants(masks_);
  std::vector<xcb_void_cookie_t> cookies;
  for (unsigned variant : variants) {
    cookies.push_back(xcb_grab_key_checked(connection, 0, root, static_cast<std::uint16_t>(state | variant),
                                           keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  }
  std::optional<std::uint8_t> failure;
  std::vector<unsigned> granted;
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    if (XcbError error = check(connection, cookies[i])) {
      if (!failure || error->error_code == XCB_ACCESS) failure = error->error_code;
    } else {
      granted.push_back(variants[i]);
    }
  }
  if (!failure) {
    grabs_[shortcut] = KeyGrab{keycode, state};
    return {};
  }
  // All variants or none: a half-held chord would work only with some lock keys on.
  for (unsigned variant : granted) ungrab_key(connection, root, keycode, state | variant);
  if (*failure == XCB_ACCESS) return shortcut_taken_error(shortcut);
  return Error("Cannot grab shortcut " + shortcut.text() + ": X error " + std::to_string(*failure));
}

void X11ShortcutGrabs::ungrab_on_x_thread(const Shortcut& shortcut) {
  auto it = grabs_.find(shortcut);
  if (it == grabs_.end()) return;
  const KeyGrab grab = it->second;
  grabs_.erase(it);
  if (lost_) return;
  xcb_connection_t* connection = XGetXCBConnection(display_.get());
  const xcb_window_t root = DefaultRootWindow(display_.get());
  for (unsigned variant : lock_variants(masks_))
    ungrab_key(connection, root, grab.keycode, grab.state | variant);
}

void X11ShortcutGrabs::follow_keyboard_mapping(XMappingEvent mapping) {
  XRefreshKeyboardMapping(&mapping);
  if (mapping.request == MappingPointer) return;
  // The grabs name key codes and modifier bits, which the new mapping may have moved. Only the
  // moved ones are taken again: the server also reports a mapping copied unchanged from one
  // keyboard to another (on the first key another client synthesises, say), and a chord pressed
  // between an ungrab and the grab again would be lost.
  const ModifierMasks masks = read_modifier_masks(display_.get());
  const bool lock_bits_moved = masks.num_lock != masks_.num_lock;
  std::vector<Shortcut> moved;
  for (const auto& [shortcut, grab] : grabs_) {
    const Result<KeyGrab> now = key_grab_of(shortcut, masks);
    if (lock_bits_moved || !now || *now != grab) moved.push_back(shortcut);
  }
  for (const Shortcut& shortcut : moved) {
    ungrab_on_x_thread(shortcut);
    if (held_ && held_->second == shortcut) held_.reset();
  }
  masks_ = masks;
  for (const Shortcut& shortcut : moved) {
    if (Status again = grab_on_x_thread(shortcut); !again)
      log::warn(kTarget,
                "[SHORTCUTS] A shortcut stopped working after a keyboard change: " + again.error_text());
  }
}

void X11ShortcutGrabs::release_all_on_x_thread() {
  while (!grabs_.empty()) ungrab_on_x_thread(grabs_.begin()->first);
}

void X11ShortcutGrabs::on_connection_lost(Display* /*display*/, void* self) {
  auto* grabs = static_cast<X11ShortcutGrabs*>(self);
  if (!grabs->lost_.exchange(true))
    log::error(kTarget, "[SHORTCUTS] The X connection was lost: global shortcuts stop working");
}

Status grab_global_shortcuts_on_x11(GlobalShortcuts& shortcuts, const std::string& display_name) {
  auto grabs =
      X11ShortcutGrabs::open(display_name, [&shortcuts](const Shortcut& shortcut, ShortcutState state) {
        if (state == ShortcutState::pressed)
          shortcuts.press(shortcut);
        else
          shortcuts.release(shortcut);
      });
  if (!grabs) return grabs.error();
  shortcuts.set_grabber(std::move(*grabs));
  return {};
}

}  // namespace tavrelo::host::x11
