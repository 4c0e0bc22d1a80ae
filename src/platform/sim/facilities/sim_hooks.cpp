#include "platform/sim/facilities/sim_hooks.h"

#include <algorithm>

namespace tavrelo::platform::sim {

Result<HookHandle> SimHooks::install(MessageQueue& queue, HookEntry entry, int& planned_failures) {
  // Callers hold the desktop lock.
  if (planned_failures > 0) {
    --planned_failures;
    return Error("Access is denied. (os error 5)");
  }
  const auto found = core_.queues.find(queue.thread_id());
  if (found == core_.queues.end()) return Error("The thread has no message queue. (os error 1444)");
  entry.queue = found->second;
  entry.handle = core_.next_hook++;
  core_.hooks.push_back(std::move(entry));
  return core_.hooks.back().handle;
}

Result<HookHandle> SimHooks::install_keyboard_hook(MessageQueue& queue, KeyboardHookProc proc) {
  std::lock_guard guard(core_.mutex);
  HookEntry entry;
  entry.kind = HookKind::keyboard;
  entry.keyboard = std::move(proc);
  return install(queue, std::move(entry), core_.failures.keyboard_hook_installs);
}

Result<HookHandle> SimHooks::install_mouse_hook(MessageQueue& queue, MouseHookProc proc) {
  std::lock_guard guard(core_.mutex);
  HookEntry entry;
  entry.kind = HookKind::mouse;
  entry.mouse = std::move(proc);
  return install(queue, std::move(entry), core_.failures.mouse_hook_installs);
}

bool SimHooks::uninstall(HookHandle hook) {
  std::lock_guard guard(core_.mutex);
  return std::erase_if(core_.hooks, [&](const HookEntry& entry) { return entry.handle == hook; }) > 0;
}

bool SimHooks::is_installed(HookHandle hook) {
  std::lock_guard guard(core_.mutex);
  return std::any_of(core_.hooks.begin(), core_.hooks.end(),
                     [&](const HookEntry& entry) { return entry.handle == hook; });
}

}  // namespace tavrelo::platform::sim
