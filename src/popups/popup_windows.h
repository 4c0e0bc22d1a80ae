#pragma once

// Room src/popups: pop-up windows and idle eviction. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <array>
#include <optional>
#include <string_view>

#include "window_model/geometry.h"
#include "window_model/window_registry.h"
#include "window_model/window_types.h"
#include "utils/result.h"

// The pop-up windows the program builds on demand, one per kind, hidden until shown, and where
// they go when shown.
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

inline constexpr std::array<PopupWindowKind, 9> kPopupWindowKinds = {
    PopupWindowKind::magic_menu,  PopupWindowKind::clipboard_menu, PopupWindowKind::ai_creator_menu,
    PopupWindowKind::input_modal, PopupWindowKind::downloads_menu, PopupWindowKind::mfa_menu,
    PopupWindowKind::tasks_menu,  PopupWindowKind::speech_overlay, PopupWindowKind::ghost_text_overlay,
};

struct WindowSpec {
  std::string_view label;
  std::string_view title;
  // Application-relative: the single-page application reads its view from "window".
  std::string_view content_address;
  host::LogicalSize inner_size;
};

const WindowSpec& window_spec(PopupWindowKind kind);

// The kind whose label this is (labels compare exactly); none for every other window.
std::optional<PopupWindowKind> popup_kind_for_label(std::string_view label);

// The kind's window as built: its `WindowSpec` and the pop-up style (no frame, fixed size, no
// shadow, transparent, hidden, always on top, off the taskbar).
host::WindowOptions popup_window_options(PopupWindowKind kind);

// The floating style every small program-placed window shares: no frame, fixed size, no shadow,
// transparent, hidden at creation, always on top, off the taskbar.
host::WindowOptions floating_window_options(std::string_view label, std::string url, std::string_view title,
                                            host::LogicalSize inner_size);

// The kind's window, built when missing; true when this call built it. A window another caller
// built in between counts as found. Fails with "Failed to create {label} window: {error}".
Result<bool> get_or_create_popup_window(host::WindowRegistry& windows, PopupWindowKind kind);

// Above the bottom edge of the window's monitor (full bounds, 56 px × scale), horizontally
// centred; centred by the registry when the window is on no monitor.
Status position_bottom_center(host::WindowRegistry& windows, std::string_view label);
// In the bottom-right corner of the window's monitor, 24 px × scale in from both edges; centred
// by the registry when the window is on no monitor.
Status position_bottom_right(host::WindowRegistry& windows, std::string_view label);

// Where a pop-up goes when shown: the speech overlay bottom centre, the ghost text bottom right,
// every other window centred.
Status place_popup_window(host::WindowRegistry& windows, std::string_view label);

}  // namespace tavrelo::magic_menu
