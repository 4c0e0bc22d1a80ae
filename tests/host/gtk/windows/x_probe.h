#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/types.h"

typedef struct _XDisplay Display;

namespace tavrelo::host::tests {

struct XGeometry {
  int x = 0;  // relative to the root window
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
};

// What a test sees of the X server, on its own connection to the current DISPLAY.
class XProbe {
 public:
  XProbe();
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  bool connected() const { return display_ != nullptr; }
  // False as well for a window that no longer exists.
  bool is_viewable(std::uint64_t window);
  bool exists(std::uint64_t window);
  std::optional<XGeometry> geometry(std::uint64_t window);
  // _NET_WM_NAME, or WM_NAME without it.
  std::optional<std::string> title(std::uint64_t window);
  std::uint64_t input_focus();
  // Whether the input focus is on `window` or one of its children (the toolkit takes the focus a
  // window manager gives it on a child window of its own).
  bool focus_is_in(std::uint64_t window);
  // Bits per pixel of the window's visual: 32 when it has an alpha channel.
  int depth(std::uint64_t window);
  // The bounding box of the window's shape, relative to the window: the whole window when it has
  // no shape of its own.
  std::optional<XGeometry> shape_extents(std::uint64_t window);
  // _NET_WM_WINDOW_OPACITY (0 transparent, 0xffffffff opaque); none when the window sets none.
  std::optional<std::uint32_t> opacity(std::uint64_t window);
  // The names of the atoms in an atom-list property such as _NET_WM_STATE.
  std::set<std::string> atoms(std::uint64_t window, const char* property);

  // What the user does: the window manager's close button, a click that focuses.
  void request_close(std::uint64_t window);
  void focus(std::uint64_t window);
  void move(std::uint64_t window, int x, int y);
  // A left click at a point of the screen, through XTEST; returns once the window under the
  // pointer has been sent it.
  void click(int x, int y);

  platform::RgbaImage screenshot();

 private:
  Display* display_ = nullptr;
};

}  // namespace tavrelo::host::tests
