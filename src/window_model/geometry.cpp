#include "window_model/geometry.h"

#include <algorithm>
#include <cmath>

namespace tavrelo::host {

namespace {

std::uint32_t scaled_extent(double logical, double scale) {
  double physical = std::round(logical * scale);
  return physical <= 0 ? 0u : static_cast<std::uint32_t>(std::min(physical, 4294967295.0));
}

std::int32_t scaled_coordinate(double logical, double scale) {
  double physical = std::clamp(std::round(logical * scale), -2147483648.0, 2147483647.0);
  return static_cast<std::int32_t>(physical);
}

}  // namespace

bool PhysicalRect::contains(PhysicalPosition point) const {
  return point.x >= position.x && point.y >= position.y && point.x < right() && point.y < bottom();
}

std::uint64_t PhysicalRect::overlap_area(const PhysicalRect& other) const {
  std::int64_t left = std::max<std::int64_t>(position.x, other.position.x);
  std::int64_t top = std::max<std::int64_t>(position.y, other.position.y);
  std::int64_t width = std::min(right(), other.right()) - left;
  std::int64_t height = std::min(bottom(), other.bottom()) - top;
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}

PhysicalSize to_physical(LogicalSize size, double scale) {
  return {scaled_extent(size.width, scale), scaled_extent(size.height, scale)};
}

PhysicalPosition to_physical(LogicalPosition position, double scale) {
  return {scaled_coordinate(position.x, scale), scaled_coordinate(position.y, scale)};
}

LogicalSize to_logical(PhysicalSize size, double scale) {
  return {size.width / scale, size.height / scale};
}

LogicalPosition to_logical(PhysicalPosition position, double scale) {
  return {position.x / scale, position.y / scale};
}

}  // namespace tavrelo::host
