#pragma once

#include "platform/screen_capture.h"
#include "platform/screens.h"
#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

class SimScreens final : public Screens {
 public:
  explicit SimScreens(DesktopCore& core) : core_(core) {}

  std::vector<Monitor> monitors() override;
  Point cursor_position() override;

 private:
  DesktopCore& core_;
};

// Generated pictures. The primary monitor's: a background colour drawn from the foreground
// window, so the picture changes exactly when the foreground does. An area's: the desktop's grey
// with each visible window's area painted in a colour of its own, topmost last.
class SimScreenCapture final : public ScreenCapture {
 public:
  explicit SimScreenCapture(DesktopCore& core) : core_(core) {}

  Result<RgbaImage> capture_primary() override;
  Result<std::vector<Monitor>> list_monitors() override;
  Result<std::vector<TopLevelWindow>> list_windows() override;
  Result<RgbaImage> capture_area(const Rect& area) override;

 private:
  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
