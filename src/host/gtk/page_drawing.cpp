#include "host/gtk/page_drawing.h"

#include <algorithm>
#include <cmath>

#include "utils/json.h"

namespace tavrelo::host {

namespace {

// Far beyond any screen: a value past it is no surface of a real window.
constexpr double kLargestCoordinate = 1 << 16;

std::optional<int> pixel_value(const Json& object, const char* key, double lowest) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return std::nullopt;
  const double value = found->get<double>();
  if (!std::isfinite(value) || value < lowest || value > kLargestCoordinate) return std::nullopt;
  return static_cast<int>(std::lround(value));
}

std::optional<PageSurface> parse_surface(const Json& surface) {
  if (!surface.is_object()) return std::nullopt;
  auto x = pixel_value(surface, "x", -kLargestCoordinate);
  auto y = pixel_value(surface, "y", -kLargestCoordinate);
  auto width = pixel_value(surface, "width", 1);
  auto height = pixel_value(surface, "height", 1);
  auto radius = pixel_value(surface, "radius", 0);
  if (!x || !y || !width || !height || *width < 1 || *height < 1) return std::nullopt;
  PageSurface parsed{*x, *y, *width, *height, radius.value_or(0), {}};
  if (auto color = surface.find("color"); color != surface.end() && color->is_string())
    parsed.color = color->get<std::string>();
  return parsed;
}

}  // namespace

std::optional<PageDrawing> parse_page_drawing(std::string_view json) {
  Json message = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!message.is_object()) return std::nullopt;
  PageDrawing drawing;
  if (auto painted = message.find("painted"); painted != message.end())
    drawing.painted = painted->is_boolean() && painted->get<bool>();
  if (auto surface = message.find("surface"); surface != message.end())
    drawing.surface = parse_surface(*surface);
  return drawing;
}

std::vector<PixelRun> surface_rows(const PageSurface& surface) {
  const int radius = std::clamp(surface.radius, 0, std::min(surface.width, surface.height) / 2);
  std::vector<PixelRun> rows;
  rows.reserve(static_cast<std::size_t>(surface.height));
  for (int row = 0; row < surface.height; ++row) {
    // Distance of the row's centre from the corner circles' centre line, inside the corner band.
    const int from_edge = std::min(row, surface.height - 1 - row);
    int inset = 0;
    if (from_edge < radius) {
      const double dy = radius - (from_edge + 0.5);
      inset = static_cast<int>(std::ceil(radius - std::sqrt(double(radius) * radius - dy * dy) - 0.5));
      inset = std::clamp(inset, 0, radius);
    }
    rows.push_back({surface.x + inset, surface.y + row, surface.width - 2 * inset});
  }
  return rows;
}

}  // namespace tavrelo::host
