#include "support/xtest_typer.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <thread>

namespace tavrelo::testing {

namespace {

unsigned long keysym_of(char ch) {
  if (ch == '\n') return XK_Return;
  if (ch == '\x1b') return XK_Escape;
  if (ch == ' ') return XK_space;
  return static_cast<unsigned char>(ch);  // the Latin-1 keysyms are the characters' codes
}

}  // namespace

XTestTyper::XTestTyper() : display_(XOpenDisplay(nullptr)) {}

XTestTyper::~XTestTyper() {
  if (display_) XCloseDisplay(display_);
}

void XTestTyper::send(unsigned long keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  if (code == 0) return;
  const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  if (shifted && down) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  if (shifted && !down) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  XSync(display_, False);
}

void XTestTyper::key(unsigned long keysym) {
  send(keysym, true);
  send(keysym, false);
}

void XTestTyper::type(std::string_view text, std::chrono::microseconds interval) {
  if (!display_) return;
  auto next = std::chrono::steady_clock::now();
  for (char ch : text) {
    std::this_thread::sleep_until(next);
    next += interval;
    key(keysym_of(ch));
  }
}

void XTestTyper::type_holding(std::string_view text, std::chrono::microseconds interval) {
  if (!display_) return;
  auto next = std::chrono::steady_clock::now();
  for (char ch : text) {
    std::this_thread::sleep_until(next);
    send(keysym_of(ch), true);
    std::this_thread::sleep_until(next + interval / 2);
    send(keysym_of(ch), false);
    next += interval;
  }
}

void XTestTyper::tap(const std::string& keysym_name) {
  if (display_) key(XStringToKeysym(keysym_name.c_str()));
}

}  // namespace tavrelo::testing
