#include "popups/overlay_windows.h"

#include "desktop/foreground/previous_foreground.h"
#include "keyboard/own_windows.h"
#include "popups/diagnostics.h"
#include "popups/menu_show_times.h"

namespace tavrelo::magic_menu {

namespace {

const char* flag(bool value) {
  return value ? "true" : "false";
}

std::string_view focus_loss_reason(bool names_process, bool same_owner, bool reached_front) {
  if (!names_process) return "the window names no process";
  if (!same_owner) return "the window changed hands";
  return reached_front ? "the window was in front, then lost the focus" : "the window never came in front";
}

std::string_view front_now(platform::WindowHandle front, platform::WindowHandle target) {
  if (front == 0) return "none";
  return front == target ? "it" : "another";
}

}  // namespace

OverlayWindows::OverlayWindows(host::WindowRegistry& windows, platform::Platform& desktop,
                               IdleEviction& eviction, std::shared_ptr<Clock> clock)
    : windows_(windows), desktop_(desktop), eviction_(eviction), clock_(std::move(clock)) {}

Result<ShownOverlay> OverlayWindows::show_overlay_window(PopupWindowKind kind) {
  const std::string label(window_spec(kind).label);
  remember_previous_foreground();
  write_overlay_diagnostic("preparing to show " + label);
  eviction_.cancel(label, "show");
  TAVRELO_ASSIGN_OR_RETURN(const bool created, get_or_create_popup_window(windows_, kind));
  // A window built just now gets a moment to come up before it is moved and shown.
  if (created) clock_->sleep_for(kNewWindowSettleTime);
  if (auto placed = place_popup_window(windows_, label); !placed)
    write_overlay_diagnostic("positioning failed for " + label + ": " + placed.error_text());
  record_menu_show_time(label);
  if (auto shown = windows_.show(label); !shown) {
    write_overlay_diagnostic("show failed for " + label + ": " + shown.error_text());
    return Error("Failed to show overlay '" + label + "': " + shown.error_text());
  }
  ShownOverlay outcome{label, created, false, false};
  if (kind != PopupWindowKind::ghost_text_overlay) {
    auto focused = windows_.set_focus(label);
    if (!focused) write_overlay_diagnostic("focus failed for " + label + ": " + focused.error_text());
    outcome.focused = focused.ok();
  }
  outcome.visible = windows_.is_visible(label).value_or(false);
  write_overlay_diagnostic("show complete label=" + label + " created=" + flag(outcome.created) +
                           " focused=" + flag(outcome.focused) + " visible=" + flag(outcome.visible));
  return outcome;
}

Status OverlayWindows::hide_overlay_window(std::string_view label, IdleEviction::GateCheck check) {
  if (!windows_.exists(label)) return {};
  if (auto hidden = windows_.hide(label); !hidden) {
    write_overlay_diagnostic("hide failed for " + std::string(label) + ": " + hidden.error_text());
    return Error("Failed to hide overlay '" + std::string(label) + "': " + hidden.error_text());
  }
  keyboard::focused_own_windows().lost(label);
  eviction_.schedule(label, check);
  return {};
}

void OverlayWindows::remember_previous_foreground() {
  services::remember_previous_foreground(desktop_.windows());
}

platform::WindowHandle OverlayWindows::previous_foreground() const {
  return services::previous_foreground_window();
}

void OverlayWindows::bring_to_front(platform::WindowHandle window) {
  const platform::ThreadId owner = desktop_.windows().window_owner(window).thread;
  const platform::ThreadId current = desktop_.messaging().current_thread_id();
  const bool attached =
      owner != 0 && owner != current && desktop_.windows().attach_thread_input(current, owner, true);
  desktop_.windows().set_foreground_window(window);
  desktop_.windows().bring_window_to_top(window);
  if (attached) desktop_.windows().attach_thread_input(current, owner, false);
}

FocusReturn OverlayWindows::restore_previous_foreground() {
  const platform::WindowHandle target = services::previous_foreground_window();
  if (target == 0) return FocusReturn::no_target;
  const platform::ProcessId target_process = desktop_.windows().window_owner(target).process;
  bool reached_front = false;
  for (int attempt = 0; attempt < kFocusReturnAttempts; ++attempt) {
    reached_front = desktop_.windows().foreground_window() == target;
    if (reached_front) break;
    bring_to_front(target);
    clock_->sleep_for(kFocusReturnRetryWait);
  }
  services::clear_previous_foreground();
  clock_->sleep_for(kFocusReturnSettleTime);
  const platform::WindowHandle front = desktop_.windows().foreground_window();
  const bool same_owner = desktop_.windows().window_owner(target).process == target_process;
  if (target_process != 0 && front == target && same_owner) return FocusReturn::returned;
  // Which way it failed tells a slow window manager from a window that took the focus back.
  write_overlay_diagnostic(
      "focus return lost: " + std::string(focus_loss_reason(target_process != 0, same_owner, reached_front)) +
      " (in front now: " + std::string(front_now(front, target)) + ")");
  return FocusReturn::lost;
}

}  // namespace tavrelo::magic_menu
