#include "platform/sim/sim_screens.h"

#include <algorithm>

namespace tavrelo::platform::sim {

namespace {

constexpr std::uint32_t kTitleBarHeight = 32;

std::uint32_t fnv1a(std::uint32_t hash, std::uint64_t value) {
  for (int i = 0; i < 8; ++i, value >>= 8) hash = (hash ^ (value & 0xFF)) * 16777619u;
  return hash;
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

}  // namespace tavrelo::platform::sim
