#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/event_hub.h"
#include "host/desktop/global_shortcuts.h"
#include "window_model/main_thread.h"
#include "host/desktop/shortcut.h"
#include "window_model/window_registry.h"
#include "popups/idle_eviction.h"
#include "popups/overlay_windows.h"
#include "popups/popup_windows.h"
#include "setup/shortcuts/global_shortcut_failures.h"
#include "setup/shortcuts/global_shortcut_preferences.h"
#include "utils/threads/task_gate.h"

// The menus' global shortcuts: one press opens a menu over the application in front, the same
// press while it is on screen puts it away.
namespace tavrelo::setup {

struct MenuShortcutBinding {
  std::string display_name;  // for the diagnostics only
  magic_menu::PopupWindowKind kind;
  // Sent to the pages after the menu was shown by this shortcut.
  std::optional<std::string> event;
};

// One menu's row of the registration: where its shortcut text is kept and its default.
struct MenuShortcutRow {
  std::string_view display_name;
  std::string_view preference;
  std::string_view default_text;
  magic_menu::PopupWindowKind kind;
};

const std::vector<MenuShortcutRow>& menu_shortcut_rows();
inline constexpr std::string_view kClipboardSearchPreference = "clipboard_search_hotkey";
inline constexpr std::string_view kSearchModeEvent = "search-mode-activated";

// Trimmed, "CommandOrControl" and "CmdOrCtrl" read as "Ctrl", then parsed; none for a blank or
// unparsable text.
std::optional<host::Shortcut> normalize_shortcut_modifiers(std::string_view text);

class MenuShortcuts {
 public:
  MenuShortcuts(host::GlobalShortcuts& shortcuts, host::MainThread& main_thread,
                host::WindowRegistry& windows, host::EventHub& events, magic_menu::OverlayWindows& overlays,
                magic_menu::IdleEviction& eviction);
  // Presses still arriving and toggles still queued for the main thread do nothing.
  ~MenuShortcuts();
  MenuShortcuts(const MenuShortcuts&) = delete;
  MenuShortcuts& operator=(const MenuShortcuts&) = delete;

  // Every menu's shortcut from its preference (or its default); each one that does not parse or
  // register is recorded under its preference, with a diagnostic, and the next is tried.
  void register_menu_rows(const PreferenceReader& read, ShortcutFailures& failures);
  // The clipboard menu in search mode, only when its preference holds a text that is not blank.
  void register_clipboard_search(const PreferenceReader& read, ShortcutFailures& failures);
  // One menu: the shortcut from `preference` (or `default_text`) replaces whatever held it.
  void register_menu_shortcut(const PreferenceReader& read, std::string_view preference,
                              std::string_view default_text, MenuShortcutBinding binding,
                              ShortcutFailures& failures);

  // The shortcut service's handler: a press hands the toggle to the main thread; a release does
  // nothing.
  void on_menu_shortcut_pressed(const MenuShortcutBinding& binding, host::ShortcutState state);
  // On the main thread: hides the menu when it is visible, else shows it (and sends the
  // binding's event).
  void toggle_overlay_from_shortcut(const MenuShortcutBinding& binding);

 private:
  host::GlobalShortcuts& shortcuts_;
  host::MainThread& main_thread_;
  host::WindowRegistry& windows_;
  host::EventHub& events_;
  magic_menu::OverlayWindows& overlays_;
  magic_menu::IdleEviction& eviction_;
  TaskGate toggles_;  // closed first when this object goes
};

}  // namespace tavrelo::setup
