#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "utils/threads/listeners.h"
#include "window_model/window_registry.h"
#include "platform/types.h"

namespace tavrelo::platform::sim {
class SimDesktop;
}

namespace tavrelo::host {

// Gives every window of the registry a window of the program's own process on the simulated
// desktop and keeps the two in step: a shown and focused window is the one in front; hiding or
// destroying the one in front brings the last active other window forward; another window
// coming to the front (the user's click, a started application, a focus return) takes the
// focus from ours, and one of ours coming forward takes it. Keys typed while one of ours is in
// front reach no application.
class DesktopStandIns {
 public:
  DesktopStandIns(WindowRegistry& windows, platform::sim::SimDesktop& desktop);
  ~DesktopStandIns();
  DesktopStandIns(const DesktopStandIns&) = delete;
  DesktopStandIns& operator=(const DesktopStandIns&) = delete;

  // The desktop's handle of the window's stand-in; none while the window does not exist.
  std::optional<platform::WindowHandle> native_handle(std::string_view label) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  ListenerId changes_ = 0;
};

}  // namespace tavrelo::host
