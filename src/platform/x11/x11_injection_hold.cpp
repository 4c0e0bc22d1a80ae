#include <X11/Xlib-xcb.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <utility>

#include "platform/x11/x11_injection.h"
#include "platform/x11/xlib.h"

// Holding the user's keys: the keyboard grab of X11Injection and the marks around it.
namespace tavrelo::platform::x11 {

bool X11Injection::grab_keyboard() {
  Display* display = connection_->get();
  return XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                       CurrentTime) == GrabSuccess;
}

void X11Injection::request_keyboard_grab() {
  Display* display = connection_->get();
  xcb_connection_t* xcb = XGetXCBConnection(display);
  const auto cookie = xcb_grab_keyboard(xcb, 0, DefaultRootWindow(display), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                        XCB_GRAB_MODE_ASYNC);
  xcb_discard_reply(xcb, cookie.sequence);
}

void X11Injection::send_mark() {
  Display* display = connection_->get();
  XTestFakeKeyEvent(display, *mark_, True, CurrentTime);
  XTestFakeKeyEvent(display, *mark_, False, CurrentTime);
}

void X11Injection::take_grabbed_keys() {
  Display* display = connection_->get();
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != KeyPress && event.type != KeyRelease) continue;
    const auto keycode = static_cast<std::uint8_t>(event.xkey.keycode);
    if (keycode == mark_) continue;
    const GrabbedKey key{keycode, event.type == KeyPress, static_cast<std::uint32_t>(event.xkey.time)};
    grabbed_.push_back(key);
    taken_.push_back(key);
  }
}

bool X11Injection::is_modifier(std::uint8_t keycode) {
  return IsModifierKey(XkbKeycodeToKeysym(connection_->get(), keycode, 0, 0));
}

void X11Injection::give_back(const std::vector<GrabbedKey>& keys) {
  if (keys.empty()) return;
  read_held_keys();
  std::vector<SentKey> sent;
  for (const GrabbedKey& key : keys) {
    if (!held_[key.keycode]) {
      sent.push_back(SentKey{key.keycode, key.down, {}, true});
      continue;
    }
    // The user still holds the key: the server has it down and would drop its press again, and
    // its release sent here would end the hold the user keeps. A modifier is in the state of every
    // key given back anyway; another key is typed through a spare code with its symbols.
    if (!key.down || is_modifier(key.keycode)) continue;
    const auto copy = spare_copy_of(key.keycode, sent);
    if (!copy) continue;
    sent.push_back(SentKey{*copy, true, {}, true, key.keycode});
    sent.push_back(SentKey{*copy, false, {}, true, key.keycode});
  }
  std::vector<std::pair<std::uint8_t, bool>> events;
  for (const SentKey& key : sent) events.emplace_back(key.keycode, key.down);
  // The log must hold the keys before the server can report them.
  log_.push(std::move(sent));
  Display* display = connection_->get();
  for (const auto& [keycode, down] : events) XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
}

bool X11Injection::begin_hold() {
  std::lock_guard guard(mutex_);
  if (!mark_ || connection_->lost()) return false;
  if (holding_) return true;
  Display* display = connection_->get();
  XSync(display, False);
  while (XPending(display) > 0) {
    XEvent stale;
    XNextEvent(display, &stale);
  }
  grabbed_.clear();
  taken_.clear();
  suspended_ = false;
  if (!grab_keyboard()) return false;
  holding_ = true;
  send_mark();
  XSync(display, False);
  take_grabbed_keys();
  return true;
}

void X11Injection::end_hold() {
  std::lock_guard guard(mutex_);
  suspended_ = false;
  if (!holding_ || connection_->lost()) {
    holding_ = false;
    return;
  }
  Display* display = connection_->get();
  // No other client's request comes between the last look at what the grab took and the keys
  // given back.
  XGrabServer(display);
  XSync(display, False);
  take_grabbed_keys();
  XUngrabKeyboard(display, CurrentTime);
  holding_ = false;
  send_mark();
  give_back(std::exchange(grabbed_, {}));
  XUngrabServer(display);
  XSync(display, False);
  // Keys of a device that the grab took meanwhile: after the others, in order.
  take_grabbed_keys();
  give_back(std::exchange(grabbed_, {}));
  XSync(display, False);
}

bool X11Injection::holding() {
  std::lock_guard guard(mutex_);
  return holding_;
}

void X11Injection::suspend_hold() {
  std::lock_guard guard(mutex_);
  if (!holding_ || suspended_ || connection_->lost()) return;
  Display* display = connection_->get();
  XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  // What the grab took before it went is held with the rest.
  take_grabbed_keys();
  suspended_ = true;
}

bool X11Injection::resume_hold() {
  std::lock_guard guard(mutex_);
  if (!holding_ || !suspended_ || connection_->lost()) return true;
  suspended_ = false;
  const bool grabbed = grab_keyboard();
  XSync(connection_->get(), False);
  return grabbed;
}

bool X11Injection::was_taken(std::uint8_t keycode, bool down, std::uint32_t time) {
  const auto found = std::find_if(taken_.begin(), taken_.end(), [&](const GrabbedKey& key) {
    return key.keycode == keycode && key.down == down && key.time == time;
  });
  if (found == taken_.end()) return false;
  taken_.erase(found);
  return true;
}

bool X11Injection::grabbed(std::uint8_t keycode, bool down, std::uint32_t time) {
  std::lock_guard guard(mutex_);
  if (was_taken(keycode, down, time)) return true;
  if (!holding_ || suspended_ || connection_->lost()) return false;
  // The recording saw the event before the grab's copy was read: one round trip brings it in.
  XSync(connection_->get(), False);
  take_grabbed_keys();
  return was_taken(keycode, down, time);
}

}  // namespace tavrelo::platform::x11
