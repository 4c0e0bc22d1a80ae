// tavrelo_x11_fixture OUTPUT [TITLE]
// tavrelo_x11_fixture --tty OUTPUT TITLE     (inside a terminal: see tty_box.h)
//
// One focused window that behaves like a plain text box: printable keys insert their character,
// BackSpace removes one, Return inserts a line break, Escape empties the box, Ctrl+V pastes the CLIPBOARD
// selection's text. The paste is finished before the next key is read, as in a box that pastes at once, so
// the text does not depend on how fast the clipboard's owner answers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "text_box.h"
#include "tty_box.h"

namespace {

using tavrelo::fixture::TextBox;

Atom atom(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

void set_identity(Display* display, Window window, const std::string& title) {
  XStoreName(display, window, title.c_str());
  XChangeProperty(display, window, atom(display, "_NET_WM_NAME"), atom(display, "UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  XClassHint hint{const_cast<char*>("tavrelo_x11_fixture"), const_cast<char*>("TavreloFixture")};
  XSetClassHint(display, window, &hint);
  const long pid = static_cast<long>(getpid());
  XChangeProperty(display, window, atom(display, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

// Waits (bounded) for the selection's answer and returns its text; none when the owner gave none.
std::optional<std::string> paste_text(Display* display, Window window, Time time) {
  const Atom clipboard = atom(display, "CLIPBOARD");
  const Atom utf8 = atom(display, "UTF8_STRING");
  const Atom into = atom(display, "TAVRELO_FIXTURE_PASTE");
  XConvertSelection(display, clipboard, utf8, into, window, time);
  XFlush(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  XEvent event;
  while (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    ::poll(&ready, 1, 20);
  }
  if (event.xselection.property == None) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, window, into, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count, &left,
                     &data);
  std::optional<std::string> text;
  if (data && format == 8) text.emplace(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  return text;
}

std::string key_text(XKeyEvent& key, KeySym& keysym) {
  std::array<char, 32> ignored{};
  XLookupString(&key, ignored.data(), static_cast<int>(ignored.size()), &keysym, nullptr);
  std::array<char, 16> utf8{};
  const int written = xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(keysym), utf8.data(), utf8.size());
  if (written <= 1) return {};
  const std::string text(utf8.data());
  // Control characters (Escape, Tab as a keysym) are not text here.
  if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x20) return {};
  return text;
}

void on_key(Display* display, Window window, XKeyEvent& key, TextBox& box) {
  KeySym keysym = NoSymbol;
  const std::string text = key_text(key, keysym);
  if (keysym == XK_BackSpace) return box.backspace();
  if (keysym == XK_Return || keysym == XK_KP_Enter) return box.insert("\n");
  if (keysym == XK_Escape) return box.clear();
  if ((key.state & ControlMask) != 0) {
    if (keysym == XK_v || keysym == XK_V) {
      if (auto pasted = paste_text(display, window, key.time)) box.insert(*pasted);
    }
    return;
  }
  box.insert(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: tavrelo_x11_fixture OUTPUT [TITLE]\n", stderr);
    return 2;
  }
  if (std::string(argv[1]) == "--tty") {
    if (argc < 4) return 2;
    return tavrelo::fixture::run_tty_box(argv[2], argv[3]);
  }
  const std::string title = argc > 2 ? argv[2] : "Tavrelo fixture";
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("cannot open the X display\n", stderr);
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, 480, 240, 1,
                                            BlackPixel(display, screen), WhitePixel(display, screen));
  set_identity(display, window, title);
  XSelectInput(display, window, KeyPressMask | StructureNotifyMask | FocusChangeMask);
  XMapRaised(display, window);
  TextBox box(argv[1]);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapNotify:
        // No window manager gives focus under a bare X server: take it.
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XFlush(display);
        break;
      case KeyPress:
        on_key(display, window, event.xkey, box);
        break;
      case MappingNotify:
        // Typing tools remap spare key codes for characters outside the layout.
        XRefreshKeyboardMapping(&event.xmapping);
        break;
      default:
        break;
    }
  }
}
