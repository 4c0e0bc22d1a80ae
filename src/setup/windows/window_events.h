#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "window_model/window_registry.h"
#include "window_model/window_types.h"
#include "popups/eviction_safety.h"
#include "popups/idle_eviction.h"

// What a close request, a destruction and a change of keyboard focus do to the program's
// windows: closing hides (the program lives on in the tray; without a tray to come back from,
// the main window is minimised instead), a menu that loses the focus gets out of the way, and a
// destroyed window's state is cleaned up.
namespace tavrelo::setup {

// A focus loss of the four timed menus this soon after their show is the show's own churn.
inline constexpr std::int64_t kFocusLossGraceMs = 750;

// Whether a close request really closes the window instead of hiding it.
bool closes_for_good(std::string_view label);
// Whether a focus loss hides the window.
bool hides_on_focus_loss(std::string_view label);

struct WindowEventTargets {
  host::WindowRegistry& windows;
  magic_menu::IdleEviction& eviction;
  magic_menu::EvictionSafety& safety;
  // Whether an input-form session waits for its answer.
  std::function<bool()> has_pending_input_session;
  // Whether the tray icon can bring a hidden main window back; empty: it can.
  std::function<bool()> tray_reachable = {};
};

// The handler of every event of every window; other events than close requests, destructions
// and focus changes are left alone.
void on_window_event(const WindowEventTargets& targets, host::WindowEvent& event);

}  // namespace tavrelo::setup
