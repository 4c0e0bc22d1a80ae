#pragma once

#include <vector>

#include "platform/screens.h"
#include "platform/types.h"
#include "utils/result.h"

namespace tavrelo::platform {

// A visible top-level window and the area it covers on the desktop, in physical pixels.
struct TopLevelWindow {
  WindowHandle handle = 0;
  Rect area;
  bool operator==(const TopLevelWindow&) const = default;
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;

  // A picture of the primary monitor at its physical size.
  virtual Result<RgbaImage> capture_primary() = 0;
  // The monitors in the system's enumeration order, which need not start with the primary one.
  virtual Result<std::vector<Monitor>> list_monitors() = 0;
  // The visible top-level windows, topmost first.
  virtual Result<std::vector<TopLevelWindow>> list_windows() = 0;
  // The pixels of an area of the desktop (a monitor's bounds, a window's area) at full size.
  virtual Result<RgbaImage> capture_area(const Rect& area) = 0;
};

}  // namespace tavrelo::platform
