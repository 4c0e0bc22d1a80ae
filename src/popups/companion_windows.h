#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "window_model/geometry.h"
#include "window_model/window_registry.h"
#include "window_model/window_types.h"
#include "utils/json.h"
#include "utils/result.h"

// The floating companion's three windows: the icon at the right edge of the primary screen, the
// sidebar beside it and the companion chat in the middle. They exist only while the companion is
// switched on, and a close really closes them.
namespace tavrelo::magic_menu {

inline constexpr std::string_view kCompanionDisabledText = "AI Companion is not enabled";
inline constexpr std::string_view kCompanionSettingsEvent = "tavrelo:open-companion-settings";
inline constexpr std::string_view kWindowShownEventPrefix = "tavrelo:window-shown-";

enum class CompanionWindowKind { floating_icon, floating_sidebar, ai_chatbot };

struct CompanionWindowSpec {
  std::string_view label;
  std::string_view title;
  host::LogicalSize size;
  bool takes_focus;
};

const CompanionWindowSpec& companion_window_spec(CompanionWindowKind kind);
// Labels compare exactly; none for every other window.
std::optional<CompanionWindowKind> companion_kind_for_label(std::string_view label);

// Undecorated, transparent, shadowless, fixed-size, always on top, off the taskbar, hidden.
host::WindowOptions companion_window_options(CompanionWindowKind kind);

// The window's top-left corner on a screen of `screen` logical pixels: the icon at the right edge
// half-way down, the sidebar at the right edge centred, the chat centred (never above or left of
// the screen's corner).
host::LogicalPosition companion_window_position(CompanionWindowKind kind, host::LogicalSize screen);

struct CompanionWindowHooks {
  // Whether the preference `companion_enabled` is "true".
  std::function<bool()> companion_enabled;
  std::function<void(std::string_view event, const Json& payload)> emit_all;
};

class CompanionWindows {
 public:
  CompanionWindows(host::WindowRegistry& windows, CompanionWindowHooks hooks);

  // Builds the window when missing, places it on the primary screen, shows it, announces it with
  // "tavrelo:window-shown-{label}" and focuses it when the window takes focus. With the companion
  // switched off the window is closed instead and the call fails.
  Status show(CompanionWindowKind kind);
  // A window that does not exist counts as closed.
  Status close(CompanionWindowKind kind);
  // The icon slides along the right edge only: x stays at the edge, y (logical) never above 0.
  Status move_floating_icon(double y);
  // Brings the main window forward and asks its page for the companion settings.
  Status open_settings();

 private:
  Status place(CompanionWindowKind kind);

  host::WindowRegistry& windows_;
  CompanionWindowHooks hooks_;
};

}  // namespace tavrelo::magic_menu
