#include "window_model/monitor_layout.h"

#include <utility>

namespace tavrelo::host {

namespace {

Monitor default_monitor() {
  Monitor monitor;
  monitor.name = "Display 1";
  monitor.bounds = {{0, 0}, {1920, 1080}};
  monitor.work_area = {{0, 0}, {1920, 1040}};
  monitor.scale_factor = 1.0;
  return monitor;
}

}  // namespace

MonitorLayout::MonitorLayout() : monitors_{default_monitor()} {}

MonitorLayout::MonitorLayout(std::vector<Monitor> monitors) : monitors_(std::move(monitors)) {}

std::optional<Monitor> MonitorLayout::primary() const {
  if (monitors_.empty()) return std::nullopt;
  return monitors_.front();
}

std::optional<Monitor> MonitorLayout::from_point(PhysicalPosition point) const {
  for (const Monitor& monitor : monitors_) {
    if (monitor.bounds.contains(point)) return monitor;
  }
  return std::nullopt;
}

std::optional<Monitor> MonitorLayout::for_rect(const PhysicalRect& rect) const {
  const Monitor* best = nullptr;
  std::uint64_t best_area = 0;
  for (const Monitor& monitor : monitors_) {
    std::uint64_t area = monitor.bounds.overlap_area(rect);
    if (area > best_area) {
      best = &monitor;
      best_area = area;
    }
  }
  if (best == nullptr) return from_point(rect.position);  // a zero-sized window still sits somewhere
  return *best;
}

}  // namespace tavrelo::host
