#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window_manager.h"

namespace tavrelo::services {

// True when the lower-cased executable name contains the name of a known terminal or shell.
bool is_terminal_app(std::string_view exe_name);

// The foreground application as insertion targets see it. Safe to use from any thread.
class ForegroundApps {
 public:
  explicit ForegroundApps(platform::WindowManager& windows) : windows_(windows) {}

  platform::WindowHandle foreground_window() { return windows_.foreground_window(); }

  // The executable file name (last path component, case kept) of the process owning `window`;
  // none for no window, an unknown or inaccessible process, or a path without a final component.
  std::optional<std::string> process_path(platform::WindowHandle window);

  // Keeps the foreground window as the target of a later insertion when it belongs to another
  // process (one of the program's own windows is about to take the focus).
  void remember_previous_foreground();
  platform::WindowHandle previous_foreground() const { return previous_.load(); }

  // The foreground application's executable name; the remembered window's when the foreground
  // is missing, the program's own, or nameless.
  std::optional<std::string> foreground_app_name();
  bool foreground_is_terminal();

 private:
  platform::WindowManager& windows_;
  std::atomic<platform::WindowHandle> previous_{0};
};

}  // namespace tavrelo::services
