#pragma once

#include <memory>
#include <mutex>

#include "platform/screen_capture.h"
#include "platform/screens.h"
#include "platform/x11/x11_connection.h"

namespace tavrelo::platform::x11 {

// Monitors as RANDR lists them, with the work area the window manager publishes.
class X11Screens final : public Screens, public ScreenCapture {
 public:
  explicit X11Screens(std::unique_ptr<X11Connection> connection);

  std::vector<Monitor> monitors() override;
  Point cursor_position() override;
  Result<RgbaImage> capture_primary() override;
  Result<std::vector<Monitor>> list_monitors() override;
  // Not offered on this desktop: the window capture falls back to the screen.
  Result<std::vector<TopLevelWindow>> list_windows() override;
  Result<RgbaImage> capture_area(const Rect& area) override;

 private:
  Result<RgbaImage> capture_locked(const Rect& area);
  std::vector<Monitor> monitors_locked();
  // _NET_WORKAREA of the first desktop, if the window manager sets it.
  std::optional<Rect> work_area();

  std::unique_ptr<X11Connection> connection_;
  Display* display_;
  std::mutex mutex_;
};

}  // namespace tavrelo::platform::x11
