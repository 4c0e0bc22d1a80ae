#include "platform/x11/input/text_window.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>

#include "platform/x11/xlib.h"
#include "support/read_until.h"

namespace tavrelo::testing {

namespace {

void append_utf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace

TextWindow::TextWindow() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10, 200, 100, 0, 0, 0);
  XSelectInput(display_, window_, KeyPressMask | StructureNotifyMask);
  XMapWindow(display_, window_);
  for (;;) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == MapNotify) break;
  }
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  XSync(display_, False);
  thread_ = std::thread([this] { run(); });
}

TextWindow::~TextWindow() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (display_) XCloseDisplay(display_);
}

void TextWindow::run() {
  pollfd wait{ConnectionNumber(display_), POLLIN, 0};
  while (!stopping_) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
      } else if (event.type == KeyPress) {
        KeySym keysym = NoSymbol;
        char ignored[16];
        XLookupString(&event.xkey, ignored, sizeof ignored, &keysym, nullptr);
        if (const char32_t ch = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym))) {
          std::lock_guard guard(mutex_);
          append_utf8(text_, ch);
        }
      }
    }
    ::poll(&wait, 1, 20);
  }
}

std::string TextWindow::text() {
  std::lock_guard guard(mutex_);
  return text_;
}

void TextWindow::clear() {
  std::lock_guard guard(mutex_);
  text_.clear();
}

std::string TextWindow::wait_for_text(const std::string& expected) {
  return read_until([this] { return text(); }, expected);
}

}  // namespace tavrelo::testing
