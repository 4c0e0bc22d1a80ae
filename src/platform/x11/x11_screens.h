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
  // The window manager's mapped clients, topmost first; without a window manager publishing its
  // stacking order: "Listing windows is not supported on this desktop".
  Result<std::vector<TopLevelWindow>> list_windows() override;
  Result<RgbaImage> capture_area(const Rect& area) override;

 private:
  Result<RgbaImage> capture_locked(const Rect& area);
  std::vector<Monitor> monitors_locked();
  // Where a mapped window lies on the root, in pixels; none when it is unmapped or gone.
  std::optional<Rect> viewable_area(Window window);
  // _NET_WORKAREA of the first desktop, if the window manager sets it.
  std::optional<Rect> work_area();

  std::unique_ptr<X11Connection> connection_;
  Display* display_;
  std::mutex mutex_;
};

}  // namespace tavrelo::platform::x11
