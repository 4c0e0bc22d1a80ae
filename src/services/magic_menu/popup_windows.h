#pragma once

#include <string_view>

#include "host/geometry.h"
#include "host/window_registry.h"
#include "host/window_types.h"
#include "utils/result.h"

// The pop-up windows the program builds on demand, one per kind, hidden until shown.
namespace tavrelo::magic_menu {

enum class PopupWindowKind {
  magic_menu,
  clipboard_menu,
  ai_creator_menu,
  input_modal,
  downloads_menu,
  mfa_menu,
  tasks_menu,
  speech_overlay,
  ghost_text_overlay,
};

struct WindowSpec {
  std::string_view label;
  std::string_view title;
  host::LogicalSize inner_size;
};

const WindowSpec& window_spec(PopupWindowKind kind);

// The kind's window as built: its `WindowSpec`, the content address "/?window=" + label, and the pop-up
// style (no frame, fixed size, no shadow, transparent, hidden, always on top, off the taskbar).
host::WindowOptions popup_window_options(PopupWindowKind kind);

// The kind's window, built when missing; true when this call built it. Fails with "Failed to
// create {label} window: {error}".
Result<bool> get_or_create_popup_window(host::WindowRegistry& windows, PopupWindowKind kind);

}  // namespace tavrelo::magic_menu
