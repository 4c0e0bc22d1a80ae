#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

DesktopCore::DesktopCore(std::shared_ptr<Clock> clock_handle) : clock(std::move(clock_handle)) {
  monitors.push_back(Monitor{"\\\\.\\DISPLAY1", Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1040}, 1.0, true});
}

SimApp* DesktopCore::app(WindowHandle window) {
  const auto found = apps.find(window);
  return found == apps.end() ? nullptr : &found->second;
}

void DesktopCore::set_foreground(WindowHandle window) {
  foreground = window;
  if (SimApp* front = app(window)) front->activated = ++activations;
}

WindowHandle DesktopCore::last_active_other(WindowHandle except) const {
  WindowHandle best = 0;
  std::uint64_t best_activation = 0;
  for (const auto& [window, candidate] : apps) {
    if (window == except || !candidate.visible || candidate.activated < best_activation) continue;
    best = window;
    best_activation = candidate.activated;
  }
  return best;
}

SimApp* DesktopCore::app_by_thread(ThreadId thread) {
  for (auto& [window, app] : apps)
    if (app.info.thread == thread) return &app;
  return nullptr;
}

bool DesktopCore::post(ThreadId thread, const Message& message) {
  const auto found = queues.find(thread);
  return found != queues.end() && found->second->post(message);
}

std::uint32_t DesktopCore::time_ms() const {
  const auto since_epoch = clock->steady_now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
}

void announce_foreground(DesktopCore& core, WindowHandle before) {
  WindowHandle now = 0;
  std::shared_ptr<const std::function<void(WindowHandle)>> listener;
  {
    std::lock_guard guard(core.mutex);
    now = core.foreground;
    listener = core.foreground_listener;
  }
  if (now != before && listener) (*listener)(now);
}

}  // namespace tavrelo::platform::sim
