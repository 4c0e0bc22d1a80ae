#pragma once

#include <optional>
#include <vector>

#include "window_model/geometry.h"

namespace tavrelo::host {

// The screens of the headless desktop. The first monitor is the primary one.
class MonitorLayout {
 public:
  // One 1920 x 1080 monitor at scale 1 with a 40-pixel task bar at the bottom.
  MonitorLayout();
  explicit MonitorLayout(std::vector<Monitor> monitors);

  const std::vector<Monitor>& all() const { return monitors_; }
  std::optional<Monitor> primary() const;
  std::optional<Monitor> from_point(PhysicalPosition point) const;
  // The monitor sharing the largest area with `rect`; none when it lies off every screen.
  std::optional<Monitor> for_rect(const PhysicalRect& rect) const;

 private:
  std::vector<Monitor> monitors_;
};

}  // namespace tavrelo::host
