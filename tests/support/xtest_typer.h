#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

struct _XDisplay;

namespace tavrelo::testing {

// Types as a person at a keyboard would, through XTEST on a connection of its own: each key a
// press and a release, one key every `interval`, Shift held around the characters that need it.
// Knows the printable ASCII characters, "\n" (Return) and "\x1b" (Escape).
class XTestTyper {
 public:
  // On DISPLAY; `ok()` is false when the display could not be opened.
  XTestTyper();
  ~XTestTyper();
  XTestTyper(const XTestTyper&) = delete;
  XTestTyper& operator=(const XTestTyper&) = delete;

  bool ok() const { return display_ != nullptr; }
  // Returns once the last key has been sent and the server has taken it.
  void type(std::string_view text, std::chrono::microseconds interval);
  // Like `type`, with each key held down for half the interval before it is let go, as a person's
  // keys are: a key typed during something the computer does is down while it happens.
  void type_holding(std::string_view text, std::chrono::microseconds interval);
  // One key by its keysym name ("BackSpace", "Escape").
  void tap(const std::string& keysym_name);

 private:
  void key(unsigned long keysym);
  // Sends the press (with Shift first where the character needs it) or the release of `keysym`.
  void send(unsigned long keysym, bool down);

  _XDisplay* display_ = nullptr;
};

}  // namespace tavrelo::testing
