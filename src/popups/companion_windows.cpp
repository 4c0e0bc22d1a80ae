#include "popups/companion_windows.h"

#include <algorithm>
#include <array>
#include <string>

#include "window_model/labels.h"
#include "popups/popup_windows.h"

namespace tavrelo::magic_menu {

namespace {

// In the order of `CompanionWindowKind`.
constexpr std::array<CompanionWindowSpec, 3> kCompanionSpecs = {{
    {"floating-icon", "Tavrelo Floating Icon", {260, 64}, false},
    {"floating-sidebar", "Tavrelo Sidebar", {360, 620}, true},
    {"ai-chatbot", "Tavrelo AI Companion", {450, 600}, true},
}};

host::LogicalSize logical_screen(const host::Monitor& monitor) {
  return host::to_logical(monitor.bounds.size, monitor.scale_factor);
}

// A logical position on the monitor as the desktop's physical pixels.
host::PhysicalPosition on_monitor(const host::Monitor& monitor, host::LogicalPosition position) {
  const host::PhysicalPosition offset = host::to_physical(position, monitor.scale_factor);
  return {monitor.bounds.position.x + offset.x, monitor.bounds.position.y + offset.y};
}

}  // namespace

const CompanionWindowSpec& companion_window_spec(CompanionWindowKind kind) {
  return kCompanionSpecs[static_cast<std::size_t>(kind)];
}

std::optional<CompanionWindowKind> companion_kind_for_label(std::string_view label) {
  for (std::size_t index = 0; index < kCompanionSpecs.size(); ++index)
    if (kCompanionSpecs[index].label == label) return static_cast<CompanionWindowKind>(index);
  return std::nullopt;
}

host::WindowOptions companion_window_options(CompanionWindowKind kind) {
  const CompanionWindowSpec& spec = companion_window_spec(kind);
  return floating_window_options(spec.label, "/?window=" + std::string(spec.label), spec.title, spec.size);
}

host::LogicalPosition companion_window_position(CompanionWindowKind kind, host::LogicalSize screen) {
  const host::LogicalSize size = companion_window_spec(kind).size;
  switch (kind) {
    case CompanionWindowKind::floating_icon:
      return {screen.width - size.width, screen.height / 2 - size.height / 2};
    case CompanionWindowKind::floating_sidebar:
      return {screen.width - size.width, std::max(0.0, (screen.height - size.height) / 2)};
    case CompanionWindowKind::ai_chatbot:
      break;
  }
  return {std::max(0.0, (screen.width - size.width) / 2), std::max(0.0, (screen.height - size.height) / 2)};
}

CompanionWindows::CompanionWindows(host::WindowRegistry& windows, CompanionWindowHooks hooks)
    : windows_(windows), hooks_(std::move(hooks)) {}

Status CompanionWindows::place(CompanionWindowKind kind) {
  const std::string_view label = companion_window_spec(kind).label;
  const std::optional<host::Monitor> primary = windows_.primary_monitor();
  if (!primary) return windows_.center(label);
  return windows_.set_position(label, on_monitor(*primary, companion_window_position(kind, logical_screen(*primary))));
}

Status CompanionWindows::show(CompanionWindowKind kind) {
  const CompanionWindowSpec& spec = companion_window_spec(kind);
  if (!hooks_.companion_enabled()) {
    TAVRELO_TRY(close(kind));
    return Error(std::string(kCompanionDisabledText));
  }
  if (!windows_.exists(spec.label)) {
    // Another caller may have built it meanwhile; then it is used as it is.
    if (Status built = windows_.create(companion_window_options(kind)); !built && !windows_.exists(spec.label))
      return built;
  }
  TAVRELO_TRY(place(kind));
  TAVRELO_TRY(windows_.show(spec.label));
  hooks_.emit_all(std::string(kWindowShownEventPrefix) + std::string(spec.label), Json(nullptr));
  if (spec.takes_focus) TAVRELO_TRY(windows_.set_focus(spec.label));
  return {};
}

Status CompanionWindows::close(CompanionWindowKind kind) {
  const std::string_view label = companion_window_spec(kind).label;
  if (!windows_.exists(label)) return {};
  Status closed = windows_.close(label);
  if (!closed && !windows_.exists(label)) return {};
  return closed;
}

Status CompanionWindows::move_floating_icon(double y) {
  constexpr CompanionWindowKind kIcon = CompanionWindowKind::floating_icon;
  const std::string_view label = companion_window_spec(kIcon).label;
  const std::optional<host::Monitor> primary = windows_.primary_monitor();
  if (!primary) return Error("No monitor to place the floating icon on");
  const host::LogicalPosition edge = companion_window_position(kIcon, logical_screen(*primary));
  return windows_.set_position(label, on_monitor(*primary, {edge.x, std::max(0.0, y)}));
}

Status CompanionWindows::open_settings() {
  TAVRELO_TRY(windows_.show(host::kMainLabel));
  TAVRELO_TRY(windows_.unminimize(host::kMainLabel));
  TAVRELO_TRY(windows_.set_focus(host::kMainLabel));
  hooks_.emit_all(kCompanionSettingsEvent, Json(nullptr));
  return {};
}

}  // namespace tavrelo::magic_menu
