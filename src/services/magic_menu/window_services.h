#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "popups/eviction_safety.h"
#include "popups/idle_eviction.h"
#include "popups/overlay_windows.h"
#include "services/magic_menu/insertion.h"
#include "utils/result.h"
#include "window_model/window_registry.h"

// The pop-up window side as the commands reach it. The program installs it at start-up when it
// runs with windows (the page server, `invoke`, `sim`); until then the commands answer an error.
namespace tavrelo::magic_menu {

inline constexpr const char* kWindowsUnavailable = "Windows are not available";

// A question the user answers in a native dialog with two buttons.
struct Confirmation {
  std::string title;
  std::string message;
  std::string ok_label;
  std::string cancel_label;
};
// True when the user chose the OK button.
using Confirm = std::function<bool(const Confirmation&)>;

struct WindowServices {
  host::WindowRegistry& windows;
  IdleEviction& eviction;
  EvictionSafety& safety;
  OverlayWindows& overlays;
  MenuInsertions& insertions;
  // The clipboard and the folders the menus' copies reach.
  platform::Platform& desktop;
  // The native question dialog; none while the program has no host (every question is declined).
  Confirm confirm = {};
};

void set_window_services(std::shared_ptr<WindowServices> services);
// Null while the program runs without windows.
std::shared_ptr<WindowServices> window_services();
// The same for a command: kWindowsUnavailable while the program runs without windows.
Result<std::shared_ptr<WindowServices>> installed_window_services();

}  // namespace tavrelo::magic_menu
