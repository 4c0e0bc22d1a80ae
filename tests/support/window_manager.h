#pragma once

#include <sys/types.h>

#include <string>

namespace tavrelo::testing {

// A window manager (openbox) on an X display, as users have one: it reparents and decorates
// windows, moves focus, and may refuse a program's focus requests. Optionally a compositing
// manager (xcompmgr) beside it. The constructor waits until the manager announces itself on the
// root window; the destructor ends both.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display, bool compositing = false);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // False when openbox is not installed or did not take the display.
  bool running() const { return running_; }

 private:
  pid_t manager_ = -1;
  pid_t compositor_ = -1;
  bool running_ = false;
};

}  // namespace tavrelo::testing
