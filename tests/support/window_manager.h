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

// A panel with an XEmbed system tray (tint2) on an X display: the tray of many desktops that
// have no status-notifier host. The destructor ends it.
class TrayPanel {
 public:
  explicit TrayPanel(const std::string& display);
  ~TrayPanel();
  TrayPanel(const TrayPanel&) = delete;
  TrayPanel& operator=(const TrayPanel&) = delete;

  // False when tint2 is not installed. The tray is ready a moment later: wait for what it shows.
  bool started() const { return panel_ > 0; }

 private:
  pid_t panel_ = -1;
};

}  // namespace tavrelo::testing
