#include "desktop/foreground/previous_foreground.h"

#include <atomic>

namespace tavrelo::services {

namespace {

std::atomic<platform::WindowHandle>& remembered() {
  static std::atomic<platform::WindowHandle> window{0};
  return window;
}

}  // namespace

platform::WindowHandle foreign_foreground(platform::WindowManager& windows) {
  const platform::WindowHandle foreground = windows.foreground_window();
  if (foreground == 0) return 0;
  const platform::ProcessId owner = windows.window_owner(foreground).process;
  return owner != 0 && owner != windows.current_process_id() ? foreground : 0;
}

platform::WindowHandle previous_foreground_window() {
  return remembered().load();
}

void remember_previous_foreground(platform::WindowManager& windows) {
  const platform::WindowHandle foreground = foreign_foreground(windows);
  if (foreground != 0) remembered().exchange(foreground);
}

void clear_previous_foreground() {
  remembered().exchange(0);
}

}  // namespace tavrelo::services
