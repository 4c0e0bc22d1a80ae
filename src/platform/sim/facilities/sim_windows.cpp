#include "platform/sim/facilities/sim_windows.h"

#include "platform/queues/thread_ids.h"
#include "platform/unicode.h"

namespace tavrelo::platform::sim {

WindowHandle SimWindows::foreground_window() {
  std::lock_guard guard(core_.mutex);
  return core_.foreground;
}

WindowOwner SimWindows::window_owner(WindowHandle window) {
  std::lock_guard guard(core_.mutex);
  const SimApp* app = core_.app(window);
  return app ? WindowOwner{app->info.thread, app->info.pid} : WindowOwner{};
}

std::optional<std::u16string> SimWindows::process_image_path(ProcessId process) {
  std::lock_guard guard(core_.mutex);
  if (process == core_.own_pid) return utf8_to_utf16(core_.own_exe_path);
  for (const auto& [window, app] : core_.apps) {
    if (app.info.pid != process) continue;
    if (app.setup.elevated) return std::nullopt;
    return utf8_to_utf16(app.setup.exe_path);
  }
  return std::nullopt;
}

std::optional<std::u16string> SimWindows::window_text(WindowHandle window) {
  std::lock_guard guard(core_.mutex);
  const SimApp* app = core_.app(window);
  if (!app) return std::nullopt;
  return app->setup.title;
}

std::optional<FocusWindowInfo> SimWindows::focus_window(ThreadId thread) {
  std::lock_guard guard(core_.mutex);
  const SimApp* app = core_.app_by_thread(thread);
  if (!app || !app->setup.focus_class) return std::nullopt;
  // The focused control is a child of the top-level window.
  return FocusWindowInfo{app->info.window + 1, *app->setup.focus_class,
                         app->setup.password_style ? window_style::kEditPassword : 0u};
}

bool SimWindows::may_take_foreground() const {
  if (!core_.foreground_needs_attached_input) return true;
  const SimApp* front = core_.app(core_.foreground);
  if (!front || front->info.pid == core_.own_pid) return true;
  return core_.attached_inputs.contains({platform::current_thread_id(), front->info.thread});
}

bool SimWindows::set_foreground_window(WindowHandle window) {
  WindowHandle before = 0;
  {
    std::lock_guard guard(core_.mutex);
    if (!core_.app(window)) return false;
    if (core_.failures.foreground_refusals > 0) {
      --core_.failures.foreground_refusals;
      return false;
    }
    if (!may_take_foreground()) return false;
    before = core_.foreground;
    core_.set_foreground(window);
  }
  announce_foreground(core_, before);
  return true;
}

bool SimWindows::bring_window_to_top(WindowHandle window) {
  std::lock_guard guard(core_.mutex);
  return core_.app(window) != nullptr;
}

bool SimWindows::attach_thread_input(ThreadId from, ThreadId to, bool attach) {
  std::lock_guard guard(core_.mutex);
  if (from == 0 || to == 0 || from == to) return false;
  if (attach) return core_.attached_inputs.insert({from, to}).second;
  return core_.attached_inputs.erase({from, to}) > 0;
}

}  // namespace tavrelo::platform::sim
