#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window_model/geometry.h"

namespace tavrelo::host {

// How a window is built. Sizes and positions given here are logical pixels on the primary
// monitor, where a new window appears.
struct WindowOptions {
  std::string label;
  std::string url;  // application-relative address, e.g. "/?window=magic-menu"; the picker's is a web page
  // Run in the main frame of every document the window loads, before the page's own scripts.
  std::string initialization_script;
  std::string title;
  LogicalSize inner_size{800, 600};
  std::optional<LogicalSize> min_inner_size;
  std::optional<LogicalPosition> position;
  bool center = false;
  bool visible = true;
  bool focus = true;  // take focus when shown at creation
  bool decorations = true;
  bool resizable = true;
  bool transparent = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool shadow = true;
};

// A snapshot of one window.
struct WindowState {
  WindowOptions options;  // as built; `title` below is the current title
  std::string title;
  bool visible = false;
  bool focused = false;
  bool minimized = false;
  // Filling the work area of its monitor (WindowRegistry::maximize).
  bool maximized = false;
  PhysicalPosition outer_position;
  PhysicalSize inner_size;
};

enum class WindowEventKind { focus_changed, close_requested, destroyed, drag_drop };

// A stage of files being dragged over a window and dropped on it. Paths come with "enter" and
// "drop"; the position (physical pixels inside the window) with every stage but "leave".
enum class DragDropStage { enter, over, drop, leave };

struct DragDrop {
  DragDropStage stage = DragDropStage::drop;
  std::vector<std::string> paths;
  std::optional<PhysicalPosition> position;
};

// "enter", "over", "drop" or "leave", as the pages receive it.
constexpr std::string_view drag_drop_stage_name(DragDropStage stage) {
  switch (stage) {
    case DragDropStage::enter:
      return "enter";
    case DragDropStage::over:
      return "over";
    case DragDropStage::drop:
      return "drop";
    case DragDropStage::leave:
      return "leave";
  }
  return "drop";
}

// One event of one window, handed to every window-event handler in turn. A close request
// closes the window unless some handler prevents it.
class WindowEvent {
 public:
  WindowEvent(std::string label, WindowEventKind kind, bool focused = false)
      : label_(std::move(label)), kind_(kind), focused_(focused) {}
  WindowEvent(std::string label, DragDrop drop)
      : label_(std::move(label)),
        kind_(WindowEventKind::drag_drop),
        focused_(false),
        drag_drop_(std::move(drop)) {}

  const std::string& label() const { return label_; }
  WindowEventKind kind() const { return kind_; }
  // For focus_changed: true when the window gained focus.
  bool focused() const { return focused_; }
  // For drag_drop: what happened.
  const DragDrop& drag_drop() const { return drag_drop_; }

  void prevent_close() { close_prevented_ = true; }
  bool close_prevented() const { return close_prevented_; }

 private:
  std::string label_;
  WindowEventKind kind_;
  bool focused_;
  DragDrop drag_drop_;
  bool close_prevented_ = false;
};

}  // namespace tavrelo::host
