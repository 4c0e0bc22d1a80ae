#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "window_model/main_thread.h"
#include "host/desktop/tray.h"
#include "window_model/window_registry.h"
#include "popups/idle_eviction.h"
#include "utils/result.h"

// The notification-area icon and its three commands: show or hide the main window, switch text
// expansion on or off, quit.
namespace tavrelo::setup {

inline constexpr std::string_view kTrayIconId = "tavrelo_tray";
inline constexpr std::string_view kTrayTooltip = "Tavrelo — Smart Snippet Expander";

inline constexpr std::string_view kShowHideItem = "show_hide";
inline constexpr std::string_view kToggleExpanderItem = "toggle_expander";
inline constexpr std::string_view kQuitItem = "quit";

inline constexpr std::string_view kShowHideText = "👁️ Show / Hide Window";
inline constexpr std::string_view kExpanderActiveText = "⌨️ Text Expander Active";
inline constexpr std::string_view kExpanderPausedText = "⏸ Text Expander Paused";
inline constexpr std::string_view kQuitText = "🚪 Quit Tavrelo";

// The menu, top to bottom, with the expander's check item ticked or not.
std::vector<host::TrayItem> tray_menu_items(bool expander_ticked);

// What the tray's commands work on.
struct TrayTargets {
  host::Tray& tray;
  host::WindowRegistry& windows;
  // Tray events are handed to it: window work belongs on the main thread.
  host::MainThread& main_thread;
  magic_menu::IdleEviction& eviction;
  // Builds the window "main" again when it is gone (true when built).
  std::function<Result<bool>()> recreate_main_window;
  // Ends the main-thread loop, after which the program exits with code 0.
  std::function<void()> exit_program;
  // The user's master switch for text expansion.
  std::shared_ptr<std::atomic<bool>> expander_enabled;
};

// The "show_hide" item and the left click: hides the main window when it is shown, not
// minimised and focused (and lets it be closed once idle); otherwise brings it to the front.
// Builds it again when it was closed. On the main thread.
void toggle_main_window(const TrayTargets& targets);

// Flips the expander switch and names the new state in the item's text.
void toggle_expander(const TrayTargets& targets);

// The menus' handlers, on the main thread. The initial tray's Quit also drops every pending idle
// close and the icon itself; the rebuilt tray's only raises the quitting flag and exits.
void handle_tray_menu_event(const TrayTargets& targets, std::string_view item);
void handle_rebuilt_tray_menu_event(const TrayTargets& targets, std::string_view item);
// A left click, as the button goes up, toggles the main window; every other event is ignored.
void handle_tray_icon_event(const TrayTargets& targets, const host::TrayIconEvent& event);

// The icon at start-up: its check item ticked.
Status create_initial_tray(const TrayTargets& targets);
// The icon once more after the shell forgot it: the old one dropped, the check item ticked as
// the switch now stands, the rebuilt menu handler.
Status rebuild_tray(const TrayTargets& targets);

}  // namespace tavrelo::setup
