#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "database/preference_store.h"
#include "platform/screens.h"
#include "setup/workers/database_file_signal.h"
#include "utils/clock.h"
#include "window_model/geometry.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"

// Screen-edge docking of the main window: moved to within 8 pixels of an edge of its monitor,
// it hides; the cursor pushed against that edge brings it back, and it stays while the cursor
// is on it or on the edge. Only while the preference "edge_docking_enabled" is exactly "true".
namespace tavrelo::setup {

inline constexpr std::string_view kEdgeDockingPreference = "edge_docking_enabled";
inline constexpr const char* kEdgeDockThreadName = "edge-dock-monitor";

inline constexpr Clock::Duration kDockPollWhileOff = std::chrono::milliseconds(500);
inline constexpr Clock::Duration kDockPollWhileDocked = std::chrono::milliseconds(50);
inline constexpr Clock::Duration kDockPollWhileWatching = std::chrono::milliseconds(100);
// While off with the database's files watched, the preference is read again only after they
// changed (any write of it changes them), and at the latest after this.
inline constexpr Clock::Duration kDockLookWhileOffAndWatched = std::chrono::seconds(60);
// A window edge closer than this to the monitor's edge docks.
inline constexpr std::int64_t kDockDistance = 9;
// The cursor within this many pixels of the docked edge reveals the window.
inline constexpr std::int64_t kRevealDistance = 6;

enum class DockSide { none, top, left, right };

// The preference as stored; none when missing or unreadable.
using PreferenceReader = std::function<std::optional<std::string>(std::string_view key)>;

struct EdgeDockParts {
  host::WindowRegistry& windows;
  // Shows and hides go through it.
  host::MainThread& main_thread;
  // The cursor, in the monitors' physical pixels.
  platform::Screens& screens;
  PreferenceReader read_preference = database::preference_or_none;
  // Changes of the database's files; none: the preference is read on every pass.
  DatabaseFileSignal* database_changes = nullptr;
};

// The docking state machine. Its state is the monitor thread's own.
class EdgeDockMonitor {
 public:
  explicit EdgeDockMonitor(EdgeDockParts parts);

  // One pass; how long to wait before the next.
  Clock::Duration poll();
  DockSide dock_side() const { return side_; }

 private:
  struct MainWindow {
    host::PhysicalRect rect;
    host::PhysicalRect monitor;
    bool maximized = false;
  };

  std::optional<MainWindow> main_window() const;
  bool cursor_at_docked_edge(host::PhysicalPosition cursor) const;
  // After a reveal the window stays while the cursor is on it or still on the edge it came from.
  bool held_open(const host::PhysicalRect& window, host::PhysicalPosition cursor) const;
  host::PhysicalPosition cursor() const;
  void show_main(bool focus);
  void hide_main();

  EdgeDockParts parts_;
  DockSide side_ = DockSide::none;
  // The bounds of the monitor the window docked on; its edges reveal it.
  host::PhysicalRect docked_monitor_;
  // The edge that revealed the window, until the window docks again or the cursor leaves it.
  DockSide revealed_from_ = DockSide::none;
};

// The body of the "edge-dock-monitor" thread: passes of `EdgeDockMonitor` on `clock` until a stop
// is requested.
void run_edge_dock_monitor(EdgeDockParts parts, Clock& clock, const std::stop_token& stop);

// The supervised "edge-dock-monitor" thread; none when it could not be started. Everything in
// `parts` must outlive the returned thread, which its owner stops and joins.
std::optional<std::jthread> start_edge_dock_monitor(EdgeDockParts parts,
                                                    std::shared_ptr<Clock> clock = process_clock_handle());

}  // namespace tavrelo::setup
