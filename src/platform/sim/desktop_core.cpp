#include "platform/sim/desktop_core.h"

namespace tavrelo::platform::sim {

DesktopCore::DesktopCore(std::shared_ptr<Clock> clock_handle) : clock(std::move(clock_handle)) {
  monitors.push_back(Monitor{"\\\\.\\DISPLAY1", Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1040}, 1.0, true});
}

SimApp* DesktopCore::app(WindowHandle window) {
  const auto found = apps.find(window);
  return found == apps.end() ? nullptr : &found->second;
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

}  // namespace tavrelo::platform::sim
