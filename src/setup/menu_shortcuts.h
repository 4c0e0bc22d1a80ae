#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/event_hub.h"
#include "host/global_shortcuts.h"
#include "host/main_thread.h"
#include "host/shortcut.h"
#include "host/window_registry.h"
#include "services/magic_menu/idle_eviction.h"
#include "services/magic_menu/overlay_windows.h"
#include "services/magic_menu/popup_windows.h"
#include "utils/task_gate.h"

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
  // A stored preference's text; none when the key has no value.
  using PreferenceReader = std::function<std::optional<std::string>(std::string_view key)>;

  MenuShortcuts(host::GlobalShortcuts& shortcuts, host::MainThread& main_thread,
                host::WindowRegistry& windows, host::EventHub& events, magic_menu::OverlayWindows& overlays,
                magic_menu::IdleEviction& eviction);
  // Unregisters the shortcuts it registered; toggles still queued for the main thread do nothing.
  ~MenuShortcuts();
  MenuShortcuts(const MenuShortcuts&) = delete;
  MenuShortcuts& operator=(const MenuShortcuts&) = delete;

  // Registers every menu's shortcut from its preference (or its default), and the clipboard
  // search when its preference holds a text that is not blank; replaces an earlier registration.
  // A shortcut that does not parse or register is left out, with a diagnostic.
  void register_menu_shortcuts(const PreferenceReader& preference);
  Status register_menu_shortcut(MenuShortcutBinding binding, std::string_view text);

  // The shortcut service's handler: a press hands the toggle to the main thread; a release does
  // nothing.
  void on_menu_shortcut_pressed(const MenuShortcutBinding& binding, host::ShortcutState state);
  // On the main thread: hides the menu when it is visible, else shows it (and sends the
  // binding's event).
  void toggle_overlay_from_shortcut(const MenuShortcutBinding& binding);

 private:
  void unregister_all();

  host::GlobalShortcuts& shortcuts_;
  host::MainThread& main_thread_;
  host::WindowRegistry& windows_;
  host::EventHub& events_;
  magic_menu::OverlayWindows& overlays_;
  magic_menu::IdleEviction& eviction_;
  std::mutex mutex_;  // guards `registered_`
  std::vector<host::Shortcut> registered_;
  TaskGate toggles_;  // closed first when this object goes
};

}  // namespace tavrelo::setup
