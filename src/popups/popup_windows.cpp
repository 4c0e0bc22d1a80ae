#include "popups/popup_windows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "popups/diagnostics.h"

namespace tavrelo::magic_menu {

namespace {

constexpr host::LogicalSize kMenuSize{600, 420};

// In the order of `PopupWindowKind`.
constexpr std::array<WindowSpec, kPopupWindowKinds.size()> kPopupSpecs = {{
    {"magic-menu", "Tavrelo Magic Menu", "/?window=magic-menu", kMenuSize},
    {"clipboard-menu", "Tavrelo Clipboard Menu", "/?window=clipboard-menu", kMenuSize},
    {"ai-creator-menu", "AI Snippet Creator", "/?window=ai-creator-menu", kMenuSize},
    {"input-modal", "Tavrelo Input", "/?window=input-modal", kMenuSize},
    {"downloads-menu", "Tavrelo Downloads", "/?window=downloads-menu", kMenuSize},
    {"mfa-menu", "Tavrelo MFA", "/?window=mfa-menu", kMenuSize},
    {"tasks-menu", "Tavrelo Tasks", "/?window=tasks-menu", kMenuSize},
    {"speech-overlay", "Tavrelo Dictation", "/?window=speech-overlay", {520, 320}},
    {"ghost-text-overlay", "Tavrelo Ghost Text", "/?window=ghost-text-overlay", {480, 64}},
}};

constexpr double kBottomCenterMargin = 56;
constexpr double kBottomRightMargin = 24;

// An existing window is used as it is: its size, position and style stay.
bool resolve_existing(host::WindowRegistry& windows, const std::string& label) {
  if (!windows.exists(label)) return false;
  write_overlay_diagnostic("resolved existing window " + label);
  return true;
}

// The margin in physical pixels: scale × logical margin, kept within 0..2^32-1 and truncated.
std::uint32_t physical_margin(double scale_factor, double logical_margin) {
  const double margin = std::clamp(scale_factor * logical_margin, 0.0, 4294967295.0);
  return static_cast<std::uint32_t>(margin);
}

// `outer` − `inner`, or 0 when the inner part does not fit.
std::int64_t room(std::uint32_t outer, std::uint64_t inner) {
  return inner > outer ? 0 : static_cast<std::int64_t>(outer - inner);
}

enum class Column { center, right };

// Moves the window to the bottom of its monitor's full bounds, `logical_margin` (× scale) above the
// bottom edge, horizontally centred or as far in from the right edge. A window larger than the
// monitor stays at its top-left corner; a window on no monitor is centred instead.
Status position_at_bottom(host::WindowRegistry& windows, std::string_view label, double logical_margin,
                          Column column) {
  auto monitor = windows.current_monitor(label);
  if (!monitor || !*monitor) return windows.center(label);
  TAVRELO_ASSIGN_OR_RETURN(host::PhysicalSize size, windows.inner_size(label));
  const host::PhysicalRect& screen = (*monitor)->bounds;
  const std::uint64_t margin = physical_margin((*monitor)->scale_factor, logical_margin);
  const std::int64_t x = column == Column::center ? room(screen.size.width, size.width) / 2
                                                  : room(screen.size.width, size.width + margin);
  const std::int64_t y = room(screen.size.height, size.height + margin);
  return windows.set_position(label,
                              host::PhysicalPosition{static_cast<std::int32_t>(screen.position.x + x),
                                                     static_cast<std::int32_t>(screen.position.y + y)});
}

}  // namespace

const WindowSpec& window_spec(PopupWindowKind kind) {
  return kPopupSpecs[static_cast<std::size_t>(kind)];
}

std::optional<PopupWindowKind> popup_kind_for_label(std::string_view label) {
  for (PopupWindowKind kind : kPopupWindowKinds)
    if (window_spec(kind).label == label) return kind;
  return std::nullopt;
}

host::WindowOptions popup_window_options(PopupWindowKind kind) {
  const WindowSpec& spec = window_spec(kind);
  return floating_window_options(spec.label, std::string(spec.content_address), spec.title, spec.inner_size);
}

host::WindowOptions floating_window_options(std::string_view label, std::string url, std::string_view title,
                                            host::LogicalSize inner_size) {
  host::WindowOptions options;
  options.label = std::string(label);
  options.url = std::move(url);
  options.title = std::string(title);
  options.inner_size = inner_size;
  options.visible = false;
  options.focus = false;
  options.decorations = false;
  options.resizable = false;
  options.shadow = false;
  options.transparent = true;
  options.always_on_top = true;
  options.skip_taskbar = true;
  return options;
}

Result<bool> get_or_create_popup_window(host::WindowRegistry& windows, PopupWindowKind kind) {
  const std::string label(window_spec(kind).label);
  if (resolve_existing(windows, label)) return false;
  write_overlay_diagnostic("creating window " + label);
  auto created = windows.create(popup_window_options(kind));
  if (created) return true;
  // Look-up and creation are not locked together: a caller that built it meanwhile wins.
  if (resolve_existing(windows, label)) return false;
  write_overlay_diagnostic("failed to create window " + label + ": " + created.error_text());
  return Error("Failed to create " + label + " window: " + created.error_text());
}

Status position_bottom_center(host::WindowRegistry& windows, std::string_view label) {
  return position_at_bottom(windows, label, kBottomCenterMargin, Column::center);
}

Status position_bottom_right(host::WindowRegistry& windows, std::string_view label) {
  return position_at_bottom(windows, label, kBottomRightMargin, Column::right);
}

Status place_popup_window(host::WindowRegistry& windows, std::string_view label) {
  if (label == window_spec(PopupWindowKind::speech_overlay).label)
    return position_bottom_center(windows, label);
  if (label == window_spec(PopupWindowKind::ghost_text_overlay).label)
    return position_bottom_right(windows, label);
  return windows.center(label);
}

}  // namespace tavrelo::magic_menu
