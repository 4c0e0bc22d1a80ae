#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "window_model/window_registry.h"
#include "platform/platform.h"
#include "popups/idle_eviction.h"
#include "popups/popup_windows.h"
#include "utils/clock.h"
#include "utils/result.h"

// The one show path and the one hide path of the pop-ups, and the focus return to the
// application the user was working in before a pop-up came up. Each step of a show or hide
// leaves an "overlay" diagnostic line.
namespace tavrelo::magic_menu {

struct ShownOverlay {
  std::string label;
  bool created = false;
  bool focused = false;
  bool visible = false;
};

inline constexpr Clock::Duration kNewWindowSettleTime = std::chrono::milliseconds(50);
inline constexpr int kFocusReturnAttempts = 10;
inline constexpr Clock::Duration kFocusReturnRetryWait = std::chrono::milliseconds(15);
inline constexpr Clock::Duration kFocusReturnSettleTime = std::chrono::milliseconds(30);

// How a focus return ended: with nothing to return to, the remembered window back in front,
// or that window gone or kept from the front (then nothing may be injected).
enum class FocusReturn { no_target, returned, lost };

// The remembered window is the process-wide one of services/foreground, so the foreground queries
// see the application a pop-up was opened over.
class OverlayWindows {
 public:
  // The waits of the show path and the focus return are taken on `clock`.
  OverlayWindows(host::WindowRegistry& windows, platform::Platform& desktop, IdleEviction& eviction,
                 std::shared_ptr<Clock> clock);

  // Remembers the application in front, cancels a pending close, builds the window when missing
  // (then lets it settle), places, shows and focuses it (never the ghost text, which must leave
  // the keyboard with the user's application). Fails with the build error or "Failed to show
  // overlay '{label}': {error}".
  Result<ShownOverlay> show_overlay_window(PopupWindowKind kind);
  // Hides the window when it exists, forgets its focus and schedules its idle close; fails with
  // "Failed to hide overlay '{label}': {error}".
  Status hide_overlay_window(std::string_view label,
                             IdleEviction::GateCheck check = IdleEviction::GateCheck::on_schedule_and_expiry);

  // Keeps the foreground window as the target of a later insertion when it belongs to another
  // process; otherwise the earlier target stays.
  void remember_previous_foreground();
  // Gives the focus back to the remembered window (up to 10 tries 15 ms apart), forgets it and
  // waits 30 ms; returns at once when nothing is remembered. `lost` unless that same window
  // (handle and process) is in front at the end.
  FocusReturn restore_previous_foreground();
  platform::WindowHandle previous_foreground() const;

 private:
  void bring_to_front(platform::WindowHandle window);

  host::WindowRegistry& windows_;
  platform::Platform& desktop_;
  IdleEviction& eviction_;
  std::shared_ptr<Clock> clock_;
};

}  // namespace tavrelo::magic_menu
