#include "setup/windows/window_events.h"

#include <algorithm>
#include <array>
#include <string>

#include "keyboard/own_windows.h"
#include "popups/menu_show_times.h"
#include "utils/log.h"
#include "utils/threads/quitting.h"
#include "window_model/labels.h"

namespace tavrelo::setup {

namespace {

// The pomodoro overlay exists only while it is open: its page builds it again each time.
constexpr std::array<std::string_view, 5> kClosingForGood = {
    "floating-icon", "floating-sidebar", "ai-chatbot", "inspect-picker", "pomodoro-overlay"};
constexpr std::array<std::string_view, 7> kHidingOnFocusLoss = {
    "magic-menu", "clipboard-menu",  "downloads-menu", "tasks-menu",
    "mfa-menu",   "ai-creator-menu", "input-modal"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& labels, std::string_view label) {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Only the menus with a show time are forgiven an early focus loss.
bool within_grace_period(std::string_view label) {
  const std::int64_t shown = magic_menu::menu_last_shown_ms(label);
  return shown != 0 && magic_menu::now_unix_ms() - shown < kFocusLossGraceMs;
}

void close_requested(const WindowEventTargets& targets, host::WindowEvent& event) {
  if (is_quitting().load()) return;
  keyboard::focused_own_windows().lost(event.label());
  if (closes_for_good(event.label())) return;
  event.prevent_close();
  // A hidden main window could only come back through a second start.
  if (event.label() == host::kMainLabel && targets.tray_reachable && !targets.tray_reachable()) {
    (void)targets.windows.minimize(event.label());
    return;
  }
  // Hiding the host window hides its desktop window too.
  (void)targets.windows.hide(event.label());
  targets.eviction.schedule(event.label());
}

void destroyed(const WindowEventTargets& targets, const host::WindowEvent& event) {
  keyboard::focused_own_windows().lost(event.label());
  targets.safety.bump_generation(event.label());
}

void focus_changed(const WindowEventTargets& targets, const host::WindowEvent& event) {
  const std::string& label = event.label();
  if (event.focused()) {
    keyboard::focused_own_windows().gained(label);
    return;
  }
  keyboard::focused_own_windows().lost(label);
  if (label == "input-modal" && targets.has_pending_input_session && targets.has_pending_input_session()) {
    log::info("tavrelo::input_variable", "[INPUT MODAL] Ignoring focus loss while input session is active");
    return;
  }
  if (!hides_on_focus_loss(label)) return;
  if (within_grace_period(label)) {
    log::debug("tavrelo_lib::window_state", "Ignoring Focused(false) on '" + label + "' within grace period");
    return;
  }
  (void)targets.windows.hide(label);
  targets.eviction.schedule(label);
}

}  // namespace

bool closes_for_good(std::string_view label) {
  return listed(kClosingForGood, label);
}

bool hides_on_focus_loss(std::string_view label) {
  return listed(kHidingOnFocusLoss, label);
}

void on_window_event(const WindowEventTargets& targets, host::WindowEvent& event) {
  switch (event.kind()) {
    case host::WindowEventKind::close_requested:
      return close_requested(targets, event);
    case host::WindowEventKind::destroyed:
      return destroyed(targets, event);
    case host::WindowEventKind::focus_changed:
      return focus_changed(targets, event);
    case host::WindowEventKind::drag_drop:
      return;
  }
}

}  // namespace tavrelo::setup
