#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/event_hub.h"
#include "host/desktop/dialogs.h"
#include "host/desktop/global_shortcuts.h"
#include "mfa/actions/password_copy.h"
#include "popups/eviction_safety.h"
#include "popups/idle_eviction.h"
#include "popups/overlay_windows.h"
#include "services/magic_menu/insertion.h"
#include "setup/shortcuts/global_shortcut_registration.h"
#include "setup/shortcuts/menu_shortcuts.h"
#include "setup/windows/input_form_window.h"
#include "setup/windows/main_window.h"
#include "setup/windows/main_window_memory.h"
#include "setup/windows/voice_sessions.h"
#include "utils/clock.h"
#include "utils/threads/listeners.h"
#include "utils/threads/runtime.h"
#include "variable/input/input_session.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {
class Host;
}
namespace tavrelo::platform {
class Platform;
}

namespace tavrelo::setup {

// What the window side runs on.
struct WindowSideParts {
  host::WindowRegistry& windows;
  host::EventHub& events;
  host::MainThread& main_thread;
  host::GlobalShortcuts& shortcuts;
  platform::Platform& desktop;
  runtime::Runtime& runtime;
  std::shared_ptr<Clock> clock;
  variable::InputSessionStore& sessions;
  // The desktop's handle of a window, for the primary-window file; may be empty.
  std::function<std::optional<std::uint64_t>(std::string_view label)> native_handle;
  // The data folder, for the primary-window file; none: no file.
  std::optional<std::filesystem::path> data_folder;
  // A desktop notification; may be empty.
  magic_menu::Notify notify = {};
  // What the global shortcuts reach outside the window side; the program's own when left empty.
  GlobalShortcutServices shortcut_services = {};
  // Whether the tray icon can bring a hidden main window back; empty: it can.
  std::function<bool()> tray_reachable = {};
  // The host's native message dialogs; none: every dialog reads as dismissed.
  host::Dialogs* dialogs = nullptr;
};

// The host's facilities, the process runtime and clock, and the process's input-form sessions.
WindowSideParts window_side_parts(host::Host& host, platform::Platform& desktop,
                                  std::optional<std::filesystem::path> data_folder);

// The program's one pop-up window side: the show and hide paths, idle eviction with the pages'
// safety reports, the rules of the window events, the program's global shortcuts and the main
// window's re-creation. While it lives the commands reach it (magic_menu::window_services). Build it
// after the host and destroy it before; serve the main thread while it works.
class WindowSide {
 public:
  explicit WindowSide(WindowSideParts parts);
  ~WindowSide();
  WindowSide(const WindowSide&) = delete;
  WindowSide& operator=(const WindowSide&) = delete;

  // What run mode adds at start-up: the global shortcuts from the stored preferences (their
  // failures logged as one error and returned), the magic menu built in advance, and the input
  // form of template variables.
  std::vector<std::string> start_run_mode();
  // The global shortcuts and the magic menu built in advance; the failures that reach the caller.
  std::vector<std::string> register_global_shortcuts();
  void reregister_global_shortcuts();
  void prewarm_startup_menu_windows();
  void connect_input_form();

  Result<bool> recreate_main_window();

  void on_window_event(host::WindowEvent& event);

  magic_menu::OverlayWindows& overlays() { return overlays_; }
  magic_menu::IdleEviction& eviction() { return eviction_; }
  magic_menu::EvictionSafety& safety() { return safety_; }
  magic_menu::MenuInsertions& insertions() { return insertions_; }
  MenuShortcuts& menu_shortcuts() { return shortcuts_; }

 private:
  WindowSideParts parts_;
  magic_menu::EvictionSafety safety_;
  magic_menu::IdleEviction eviction_;
  magic_menu::OverlayWindows overlays_;
  // The menus' insertions into the application they were opened over.
  magic_menu::MenuInsertions insertions_;
  // Vault passwords copied from the pop-up, the pages or a typed password trigger.
  mfa::InstalledVaultPasswordClipboard vault_password_clipboard_;
  MenuShortcuts shortcuts_;
  VoiceSessions voice_sessions_;
  GlobalShortcutRegistration global_shortcuts_;
  std::unique_ptr<InputFormWindow> input_form_;
  MainWindowMemory main_window_memory_;
  host::ListenerId window_events_ = 0;
};

}  // namespace tavrelo::setup
