#include "services/magic_menu/overlay_windows.h"

#include "utils/log.h"

namespace tavrelo::magic_menu {

namespace {

constexpr std::string_view kLogTarget = "tavrelo_lib::services::magic_menu";

}  // namespace

OverlayWindows::OverlayWindows(host::WindowRegistry& windows, platform::Platform& desktop,
                               IdleEviction& eviction, std::shared_ptr<Clock> clock)
    : windows_(windows), desktop_(desktop), eviction_(eviction), clock_(std::move(clock)) {}

Result<ShownOverlay> OverlayWindows::show_overlay_window(PopupWindowKind kind) {
  const std::string label(window_spec(kind).label);
  remember_previous_foreground();
  eviction_.cancel(label, "show");
  TAVRELO_ASSIGN_OR_RETURN(bool created, get_or_create_popup_window(windows_, kind));
  if (created) clock_->sleep_for(kNewWindowSettleTime);
  if (auto placed = windows_.center(label); !placed)
    log::warn(kLogTarget, "positioning failed for " + label + ": " + placed.error_text());
  if (auto shown = windows_.show(label); !shown)
    return Error("Failed to show overlay '" + label + "': " + shown.error_text());
  ShownOverlay outcome{label, created, true, false};
  if (auto focused = windows_.set_focus(label); !focused) {
    log::warn(kLogTarget, "focus failed for " + label + ": " + focused.error_text());
    outcome.focused = false;
  }
  outcome.visible = windows_.is_visible(label).value_or(false);
  return outcome;
}

Status OverlayWindows::hide_overlay_window(std::string_view label, IdleEviction::GateCheck check) {
  if (!windows_.exists(label)) return {};
  if (auto hidden = windows_.hide(label); !hidden)
    return Error("Failed to hide overlay '" + std::string(label) + "': " + hidden.error_text());
  eviction_.schedule(label, check);
  return {};
}

void OverlayWindows::remember_previous_foreground() {
  const platform::WindowHandle foreground = desktop_.windows().foreground_window();
  if (foreground == 0) return;
  const platform::ProcessId owner = desktop_.windows().window_owner(foreground).process;
  if (owner == 0 || owner == desktop_.windows().current_process_id()) return;
  previous_foreground_.exchange(foreground);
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
  const platform::WindowHandle target = previous_foreground_.load();
  if (target == 0) return FocusReturn::no_target;
  const platform::ProcessId target_process = desktop_.windows().window_owner(target).process;
  for (int attempt = 0; attempt < kFocusReturnAttempts; ++attempt) {
    if (desktop_.windows().foreground_window() == target) break;
    bring_to_front(target);
    clock_->sleep_for(kFocusReturnRetryWait);
  }
  previous_foreground_.exchange(0);
  clock_->sleep_for(kFocusReturnSettleTime);
  const bool back_in_front = target_process != 0 && desktop_.windows().foreground_window() == target &&
                             desktop_.windows().window_owner(target).process == target_process;
  return back_in_front ? FocusReturn::returned : FocusReturn::lost;
}

}  // namespace tavrelo::magic_menu
