#include "setup/windows/edge_dock_monitor.h"

#include <utility>

#include "database/preference_store.h"
#include "utils/threads/supervised_thread.h"
#include "window_model/labels.h"

namespace tavrelo::setup {

namespace {

DockSide side_to_dock(const host::PhysicalRect& window, const host::PhysicalRect& monitor) {
  if (std::int64_t{window.position.y} - monitor.position.y < kDockDistance) return DockSide::top;
  if (std::int64_t{window.position.x} - monitor.position.x < kDockDistance) return DockSide::left;
  if (monitor.right() - window.right() < kDockDistance) return DockSide::right;
  return DockSide::none;
}

bool within_reveal_strip(DockSide side, const host::PhysicalRect& monitor, host::PhysicalPosition cursor) {
  // Only on the docked monitor: an edge shared with a neighbour must not count for the neighbour.
  if (!monitor.contains(cursor)) return false;
  switch (side) {
    case DockSide::top:
      return cursor.y < monitor.position.y + kRevealDistance;
    case DockSide::left:
      return cursor.x < monitor.position.x + kRevealDistance;
    case DockSide::right:
      return cursor.x >= monitor.right() - (kRevealDistance - 1);
    case DockSide::none:
      return false;
  }
  return false;
}

}  // namespace

EdgeDockMonitor::EdgeDockMonitor(EdgeDockParts parts) : parts_(std::move(parts)) {}

Clock::Duration EdgeDockMonitor::poll() {
  const bool enabled = parts_.read_preference(kEdgeDockingPreference) == std::optional<std::string>("true");
  if (!enabled) {
    revealed_from_ = DockSide::none;
    if (side_ != DockSide::none) {
      side_ = DockSide::none;
      show_main(false);
    }
    return kDockPollWhileOff;
  }
  if (side_ != DockSide::none) {
    if (within_reveal_strip(side_, docked_monitor_, cursor())) {
      revealed_from_ = std::exchange(side_, DockSide::none);
      show_main(true);
    }
    return kDockPollWhileDocked;
  }
  std::optional<MainWindow> window = main_window();
  // A maximised window lies on every edge; it is not being docked.
  if (!window || window->maximized) return kDockPollWhileWatching;
  if (revealed_from_ != DockSide::none) {
    if (held_open(window->rect, cursor())) return kDockPollWhileWatching;
    revealed_from_ = DockSide::none;
  }
  if (DockSide side = side_to_dock(window->rect, window->monitor); side != DockSide::none) {
    side_ = side;
    docked_monitor_ = window->monitor;
    hide_main();
  }
  return kDockPollWhileWatching;
}

std::optional<EdgeDockMonitor::MainWindow> EdgeDockMonitor::main_window() const {
  std::optional<host::WindowState> state = parts_.windows.state(host::kMainLabel);
  if (!state) return std::nullopt;
  Result<std::optional<host::Monitor>> monitor = parts_.windows.current_monitor(host::kMainLabel);
  if (!monitor || !*monitor) return std::nullopt;
  return MainWindow{{state->outer_position, state->inner_size}, (*monitor)->bounds, state->maximized};
}

bool EdgeDockMonitor::held_open(const host::PhysicalRect& window, host::PhysicalPosition cursor) const {
  return window.contains(cursor) || within_reveal_strip(revealed_from_, docked_monitor_, cursor);
}

host::PhysicalPosition EdgeDockMonitor::cursor() const {
  const platform::Point point = parts_.screens.cursor_position();
  return {point.x, point.y};
}

void EdgeDockMonitor::show_main(bool focus) {
  // A main thread that has stopped takes no work: the program is ending.
  (void)parts_.main_thread.run_on_main([&windows = parts_.windows, focus] {
    if (!windows.exists(host::kMainLabel)) return;
    (void)windows.show(host::kMainLabel);
    if (focus) (void)windows.set_focus(host::kMainLabel);
  });
}

void EdgeDockMonitor::hide_main() {
  (void)parts_.main_thread.run_on_main([&windows = parts_.windows] { (void)windows.hide(host::kMainLabel); });
}

void run_edge_dock_monitor(EdgeDockParts parts, Clock& clock, const std::stop_token& stop) {
  DatabaseFileSignal* const database_changes = parts.database_changes;
  EdgeDockMonitor monitor(std::move(parts));
  for (;;) {
    std::uint64_t seen = database_changes != nullptr ? database_changes->generation() : 0;
    const Clock::Duration wait = monitor.poll();
    // Off, nothing but the preference can change what a pass does.
    const bool resting = wait == kDockPollWhileOff;
    const bool going_on = resting ? sleep_until_database_change(database_changes, clock, stop, seen, wait,
                                                                kDockLookWhileOffAndWatched)
                                  : sleep_unless_stopped(clock, stop, wait);
    if (!going_on) return;
  }
}

std::optional<std::jthread> start_edge_dock_monitor(EdgeDockParts parts, std::shared_ptr<Clock> clock) {
  return spawn_supervised(kEdgeDockThreadName,
                          [parts = std::move(parts), clock = std::move(clock)](std::stop_token stop) {
                            run_edge_dock_monitor(parts, *clock, stop);
                          });
}

}  // namespace tavrelo::setup
