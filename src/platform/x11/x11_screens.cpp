#include "platform/x11/x11_screens.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace tavrelo::platform::x11 {

namespace {

Rect intersection(const Rect& a, const Rect& b) {
  Rect cut{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
  if (cut.right <= cut.left || cut.bottom <= cut.top)
    return a;  // a work area elsewhere leaves the monitor whole
  return cut;
}

// The channel's bits of a pixel, scaled to 8 bits.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long max = mask >> shift;
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

X11Screens::X11Screens(std::unique_ptr<X11Connection> connection)
    : connection_(std::move(connection)), display_(connection_->display()) {}

std::optional<Rect> X11Screens::work_area() {
  const auto value = read_property(display_, connection_->root(), connection_->atom("_NET_WORKAREA"));
  if (!value || value->format != 32 || value->items.size() < 4) return std::nullopt;
  const auto& v = value->items;
  return Rect{static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
              static_cast<std::int32_t>(v[0] + v[2]), static_cast<std::int32_t>(v[1] + v[3])};
}

std::vector<Monitor> X11Screens::monitors_locked() {
  std::vector<Monitor> list;
  if (!connection_->alive()) return list;
  const auto area = work_area();
  int count = 0;
  XRRMonitorInfo* infos = XRRGetMonitors(display_, connection_->root(), True, &count);
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& info = infos[i];
    Monitor monitor;
    monitor.name = connection_->atom_name(info.name);
    monitor.bounds = {info.x, info.y, info.x + info.width, info.y + info.height};
    monitor.work_area = area ? intersection(monitor.bounds, *area) : monitor.bounds;
    monitor.primary = info.primary != 0;
    list.push_back(std::move(monitor));
  }
  if (infos) XRRFreeMonitors(infos);
  if (list.empty()) {
    // A server without monitor records still has its screen.
    const int screen = DefaultScreen(display_);
    const Rect whole{0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
    list.push_back({"default", whole, area ? intersection(whole, *area) : whole, 1.0, true});
  }
  if (std::none_of(list.begin(), list.end(), [](const Monitor& m) { return m.primary; }))
    list.front().primary = true;
  return list;
}

std::vector<Monitor> X11Screens::monitors() {
  std::lock_guard guard(mutex_);
  return monitors_locked();
}

Point X11Screens::cursor_position() {
  std::lock_guard guard(mutex_);
  if (!connection_->alive()) return {};
  Window root_return = None;
  Window child = None;
  int root_x = 0, root_y = 0, window_x = 0, window_y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(display_, connection_->root(), &root_return, &child, &root_x, &root_y, &window_x,
                     &window_y, &mask) ||
      !connection_->alive())
    return {};
  return {root_x, root_y};
}

Result<RgbaImage> X11Screens::capture_primary() {
  std::lock_guard guard(mutex_);
  if (!connection_->alive()) return Error("The connection to the X server is lost");
  const auto list = monitors_locked();
  const auto primary = std::find_if(list.begin(), list.end(), [](const Monitor& m) { return m.primary; });
  return capture_locked(primary->bounds);
}

Result<std::vector<Monitor>> X11Screens::list_monitors() {
  std::lock_guard guard(mutex_);
  if (!connection_->alive()) return Error("The connection to the X server is lost");
  return monitors_locked();
}

Result<std::vector<TopLevelWindow>> X11Screens::list_windows() {
  std::lock_guard guard(mutex_);
  if (!connection_->alive()) return Error("The connection to the X server is lost");
  // The window manager keeps its clients bottom-most first; without one there is no stacking to read.
  const auto stacking =
      read_property(display_, connection_->root(), connection_->atom("_NET_CLIENT_LIST_STACKING"));
  if (!stacking || stacking->type != XA_WINDOW || stacking->format != 32)
    return Error("Listing windows is not supported on this desktop");
  std::vector<TopLevelWindow> windows;
  for (auto it = stacking->items.rbegin(); it != stacking->items.rend(); ++it) {
    if (auto area = viewable_area(static_cast<Window>(*it))) windows.push_back({*it, *area});
  }
  return windows;
}

std::optional<Rect> X11Screens::viewable_area(Window window) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes;
  const int status = XGetWindowAttributes(display_, window, &attributes);
  if (trap.sync() != 0 || status == 0 || attributes.map_state != IsViewable) return std::nullopt;
  int left = 0;
  int top = 0;
  Window child = None;
  XTranslateCoordinates(display_, window, connection_->root(), 0, 0, &left, &top, &child);
  if (trap.sync() != 0) return std::nullopt;
  return Rect{left, top, left + attributes.width, top + attributes.height};
}

Result<RgbaImage> X11Screens::capture_area(const Rect& area) {
  std::lock_guard guard(mutex_);
  if (!connection_->alive()) return Error("The connection to the X server is lost");
  return capture_locked(area);
}

Result<RgbaImage> X11Screens::capture_locked(const Rect& bounds) {
  if (bounds.width() <= 0 || bounds.height() <= 0) return Error("The area is empty");
  ErrorTrap trap(display_);
  XImage* raw =
      XGetImage(display_, connection_->root(), bounds.left, bounds.top, static_cast<unsigned>(bounds.width()),
                static_cast<unsigned>(bounds.height()), AllPlanes, ZPixmap);
  if (!raw || trap.sync() != 0) {
    if (raw) XDestroyImage(raw);
    return Error("Failed to capture the screen");
  }
  std::unique_ptr<XImage, int (*)(XImage*)> image(raw, [](XImage* i) { return XDestroyImage(i); });
  RgbaImage rgba;
  rgba.width = static_cast<std::uint32_t>(image->width);
  rgba.height = static_cast<std::uint32_t>(image->height);
  rgba.pixels.reserve(static_cast<std::size_t>(rgba.width) * rgba.height * 4);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image.get(), x, y);
      rgba.pixels.push_back(channel(pixel, image->red_mask));
      rgba.pixels.push_back(channel(pixel, image->green_mask));
      rgba.pixels.push_back(channel(pixel, image->blue_mask));
      rgba.pixels.push_back(255);
    }
  }
  return rgba;
}

}  // namespace tavrelo::platform::x11
