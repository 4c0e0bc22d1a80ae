#pragma once

#include <cstdint>
#include <string>

namespace tavrelo::host {

// Physical pixels are device pixels; logical pixels are physical pixels divided by the scale
// factor of the monitor the window is on.
struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const PhysicalPosition&) const = default;
};

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PhysicalSize&) const = default;
};

struct LogicalPosition {
  double x = 0;
  double y = 0;
  bool operator==(const LogicalPosition&) const = default;
};

struct LogicalSize {
  double width = 0;
  double height = 0;
  bool operator==(const LogicalSize&) const = default;
};

struct PhysicalRect {
  PhysicalPosition position;
  PhysicalSize size;
  bool operator==(const PhysicalRect&) const = default;

  std::int64_t right() const { return std::int64_t{position.x} + size.width; }
  std::int64_t bottom() const { return std::int64_t{position.y} + size.height; }
  bool contains(PhysicalPosition point) const;
  // Area shared with `other`, 0 when they do not overlap.
  std::uint64_t overlap_area(const PhysicalRect& other) const;
};

struct Monitor {
  std::string name;
  PhysicalRect bounds;     // the full screen of the monitor
  PhysicalRect work_area;  // the bounds less the task bar and docked bars
  double scale_factor = 1.0;
  bool operator==(const Monitor&) const = default;
};

// Logical to physical at `scale`, rounded to the nearest pixel.
PhysicalSize to_physical(LogicalSize size, double scale);
PhysicalPosition to_physical(LogicalPosition position, double scale);
LogicalSize to_logical(PhysicalSize size, double scale);
LogicalPosition to_logical(PhysicalPosition position, double scale);

}  // namespace tavrelo::host
