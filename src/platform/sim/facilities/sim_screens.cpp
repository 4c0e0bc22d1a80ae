#include "platform/sim/facilities/sim_screens.h"

#include <algorithm>
#include <array>

namespace tavrelo::platform::sim {

namespace {

constexpr std::uint32_t kTitleBarHeight = 32;

std::uint32_t fnv1a(std::uint32_t hash, std::uint64_t value) {
  for (int i = 0; i < 8; ++i, value >>= 8) hash = (hash ^ (value & 0xFF)) * 16777619u;
  return hash;
}

// Every capture the desktop refuses: all of them while failing, else the next few counted ones.
bool capture_refused(DesktopCore& core) {
  if (core.failures.screen_capture) return true;
  if (core.failures.capture_refusals == 0) return false;
  --core.failures.capture_refusals;
  return true;
}

std::array<std::uint8_t, 4> window_colour(WindowHandle window) {
  const std::uint32_t seed = fnv1a(2166136261u, window);
  return {static_cast<std::uint8_t>(seed), static_cast<std::uint8_t>(seed >> 8),
          static_cast<std::uint8_t>(seed >> 16), 0xFF};
}

void paint(RgbaImage& image, const Rect& captured, const Rect& area,
           const std::array<std::uint8_t, 4>& colour) {
  const std::int32_t left = std::max(area.left, captured.left) - captured.left;
  const std::int32_t right = std::min(area.right, captured.right) - captured.left;
  const std::int32_t top = std::max(area.top, captured.top) - captured.top;
  const std::int32_t bottom = std::min(area.bottom, captured.bottom) - captured.top;
  for (std::int32_t y = top; y < bottom; ++y) {
    std::uint8_t* row = image.pixels.data() + (std::size_t(y) * image.width + std::size_t(left)) * 4;
    for (std::int32_t x = left; x < right; ++x, row += 4) std::copy(colour.begin(), colour.end(), row);
  }
}

}  // namespace

std::vector<Monitor> SimScreens::monitors() {
  std::lock_guard guard(core_.mutex);
  return core_.monitors;
}

Point SimScreens::cursor_position() {
  std::lock_guard guard(core_.mutex);
  return core_.cursor;
}

Result<RgbaImage> SimScreenCapture::capture_primary() {
  std::uint32_t seed = 2166136261u;
  Rect bounds;
  {
    std::lock_guard guard(core_.mutex);
    if (core_.failures.screen_capture) return Error("Screen capture failed");
    const auto primary = std::find_if(core_.monitors.begin(), core_.monitors.end(),
                                      [](const Monitor& monitor) { return monitor.primary; });
    if (primary == core_.monitors.end()) return Error("No primary monitor");
    bounds = primary->bounds;
    seed = fnv1a(seed, core_.foreground);
    if (const SimApp* app = core_.foreground_app())
      for (char16_t unit : app->setup.title) seed = fnv1a(seed, unit);
  }
  RgbaImage image;
  image.width = static_cast<std::uint32_t>(bounds.width());
  image.height = static_cast<std::uint32_t>(bounds.height());
  image.pixels.resize(std::size_t{image.width} * image.height * 4);
  const std::uint8_t red = seed & 0xFF, green = (seed >> 8) & 0xFF, blue = (seed >> 16) & 0xFF;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    const std::uint8_t shade = y < kTitleBarHeight ? 2 : 1;  // a darker title bar
    std::uint8_t* row = image.pixels.data() + std::size_t{y} * image.width * 4;
    for (std::uint32_t x = 0; x < image.width; ++x) {
      row[x * 4 + 0] = static_cast<std::uint8_t>(red / shade);
      row[x * 4 + 1] = static_cast<std::uint8_t>(green / shade);
      row[x * 4 + 2] = static_cast<std::uint8_t>(blue / shade);
      row[x * 4 + 3] = 0xFF;
    }
  }
  return image;
}

Result<std::vector<Monitor>> SimScreenCapture::list_monitors() {
  std::lock_guard guard(core_.mutex);
  if (core_.failures.monitor_listing) return Error("Monitor enumeration failed");
  return core_.monitors;
}

Result<std::vector<TopLevelWindow>> SimScreenCapture::list_windows() {
  std::lock_guard guard(core_.mutex);
  if (core_.failures.window_listing) return Error("Window enumeration failed");
  std::vector<std::pair<std::uint64_t, TopLevelWindow>> visible;
  for (const auto& [handle, app] : core_.apps)
    if (app.visible) visible.push_back({app.activated, {handle, app.setup.area}});
  std::stable_sort(visible.begin(), visible.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<TopLevelWindow> windows;
  for (auto& entry : visible) windows.push_back(entry.second);
  return windows;
}

Result<RgbaImage> SimScreenCapture::capture_area(const Rect& area) {
  if (area.width() <= 0 || area.height() <= 0) return Error("The area is empty");
  std::vector<std::pair<std::uint64_t, TopLevelWindow>> windows;
  {
    std::lock_guard guard(core_.mutex);
    if (capture_refused(core_)) return Error("Screen capture failed");
    for (const auto& [handle, app] : core_.apps)
      if (app.visible) windows.push_back({app.activated, {handle, app.setup.area}});
  }
  std::stable_sort(windows.begin(), windows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  RgbaImage image;
  image.width = static_cast<std::uint32_t>(area.width());
  image.height = static_cast<std::uint32_t>(area.height());
  image.pixels.resize(std::size_t{image.width} * image.height * 4);
  paint(image, area, area, {0x40, 0x40, 0x40, 0xFF});
  for (const auto& [activated, window] : windows)
    paint(image, area, window.area, window_colour(window.handle));
  return image;
}

}  // namespace tavrelo::platform::sim
