#pragma once

#include "platform/screen_capture.h"
#include "platform/screens.h"
#include "platform/sim/desktop_core.h"

namespace tavrelo::platform::sim {

class SimScreens final : public Screens {
 public:
  explicit SimScreens(DesktopCore& core) : core_(core) {}

  std::vector<Monitor> monitors() override;
  Point cursor_position() override;

 private:
  DesktopCore& core_;
};

// A generated picture of the primary monitor: a background colour drawn from the foreground
// window, so the picture changes exactly when the foreground does.
class SimScreenCapture final : public ScreenCapture {
 public:
  explicit SimScreenCapture(DesktopCore& core) : core_(core) {}

  Result<RgbaImage> capture_primary() override;

 private:
  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
