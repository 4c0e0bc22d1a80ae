#pragma once

#include "platform/sim/model/desktop_core.h"
#include "platform/window_manager.h"

namespace tavrelo::platform::sim {

class SimWindows final : public WindowManager {
 public:
  explicit SimWindows(DesktopCore& core) : core_(core) {}

  WindowHandle foreground_window() override;
  WindowOwner window_owner(WindowHandle window) override;
  ProcessId current_process_id() override { return core_.own_pid; }
  std::optional<std::u16string> process_image_path(ProcessId process) override;
  std::optional<std::u16string> window_text(WindowHandle window) override;
  std::optional<FocusWindowInfo> focus_window(ThreadId thread) override;
  bool set_foreground_window(WindowHandle window) override;
  bool bring_window_to_top(WindowHandle window) override;
  bool attach_thread_input(ThreadId from, ThreadId to, bool attach) override;

 private:
  bool may_take_foreground() const;

  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
