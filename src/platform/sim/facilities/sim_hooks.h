#pragma once

#include "platform/input_hooks.h"
#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

class SimHooks final : public InputHooks {
 public:
  explicit SimHooks(DesktopCore& core) : core_(core) {}

  Result<HookHandle> install_keyboard_hook(MessageQueue& queue, KeyboardHookProc proc) override;
  Result<HookHandle> install_mouse_hook(MessageQueue& queue, MouseHookProc proc) override;
  bool uninstall(HookHandle hook) override;
  bool is_installed(HookHandle hook) override;

 private:
  Result<HookHandle> install(MessageQueue& queue, HookEntry entry, int& planned_failures);

  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
