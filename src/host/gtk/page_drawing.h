#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a window's page tells the desktop about its drawing. Only the program's own pages send
// it; the desktop uses it to show a window once its page has painted, and to cut a pop-up to the
// shape of its surface where the screen cannot show transparency.
namespace tavrelo::host {

// The name under which the pages reach the web view's message channel:
// window.webkit.messageHandlers.tavreloWindow.postMessage({...}).
inline constexpr const char* kPageDrawingChannel = "tavreloWindow";

// The part of a pop-up's page that is drawn opaque, in page pixels from the window's top left:
// a rectangle with rounded corners, and its colour as CSS wrote it.
struct PageSurface {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int radius = 0;
  std::string color;
  bool operator==(const PageSurface&) const = default;
};

// One message: {"painted": true} once a frame is on screen, and "surface" {x, y, width, height,
// radius, color} when the page has one.
struct PageDrawing {
  bool painted = false;
  std::optional<PageSurface> surface;
};

// None for a message that is not such an object. A surface outside the window's reach (negative
// or empty sizes, absurd values) counts as none.
std::optional<PageDrawing> parse_page_drawing(std::string_view json);

// One row of pixels of a shape: `width` pixels from (`x`, `y`).
struct PixelRun {
  int x = 0;
  int y = 0;
  int width = 0;
  bool operator==(const PixelRun&) const = default;
};

// The surface's rounded rectangle as rows of pixels, top to bottom; the radius is held to half
// the shorter side. A pixel belongs to the shape when its centre lies inside.
std::vector<PixelRun> surface_rows(const PageSurface& surface);

}  // namespace tavrelo::host
