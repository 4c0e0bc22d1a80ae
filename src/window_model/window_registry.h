#pragma once

// Room src/window_model: windows by label, main thread. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "utils/result.h"
#include "utils/threads/listeners.h"
#include "window_model/monitor_layout.h"
#include "window_model/window_types.h"

namespace tavrelo::host {

// The program's windows by label, as a headless model: each window has a state (visibility,
// focus, position, size) but nothing is drawn. Every window gets a fresh secret token when it
// is built; its page proves which window it belongs to with that token.
//
// Thread-safe. Event handlers run on the thread that made the change, after the registry's
// lock is released, so a handler may call back into the registry. As with a desktop framework,
// callers are expected to make window changes on the main thread.
class WindowRegistry {
 public:
  using EventHandler = std::function<void(WindowEvent&)>;

  WindowRegistry() = default;
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  // Builds a window; fails for an invalid label or one that is already taken.
  Status create(const WindowOptions& options);
  bool exists(std::string_view label) const;
  std::vector<std::string> labels() const;
  std::optional<WindowState> state(std::string_view label) const;

  Status show(std::string_view label);
  Status hide(std::string_view label);
  // Gives keyboard focus to a visible window; the window that had it loses it.
  Status set_focus(std::string_view label);
  Status minimize(std::string_view label);
  Status unminimize(std::string_view label);
  // Fills the work area of the window's monitor (the primary one when it has none); unmaximizing
  // puts it back where it was.
  Status maximize(std::string_view label);
  Status unmaximize(std::string_view label);
  Status set_title(std::string_view label, std::string title);

  // Centres the window in the work area of its monitor (the primary one when it has none).
  Status center(std::string_view label);
  Status set_position(std::string_view label, std::variant<PhysicalPosition, LogicalPosition> position);
  // A size below the window's minimum is raised to the minimum.
  Status set_size(std::string_view label, std::variant<PhysicalSize, LogicalSize> size);
  // The desktop moved or resized the window (the user dragged it): recorded as reported, in one
  // change, so that the window's follower does not move it back.
  Status record_desktop_rect(std::string_view label, PhysicalRect rect);

  // The page asks to move its window with the pointer (a press on its drag handle): the drag
  // listeners hear of it, and the desktop's stand-in starts a native move. Headless nothing
  // moves. Fails for a window that is not shown.
  Status start_dragging(std::string_view label);

  Result<bool> is_visible(std::string_view label) const;
  Result<PhysicalPosition> outer_position(std::string_view label) const;
  Result<PhysicalSize> inner_size(std::string_view label) const;
  Result<double> scale_factor(std::string_view label) const;
  // The monitor the window is mostly on; none when it lies off every screen.
  Result<std::optional<Monitor>> current_monitor(std::string_view label) const;

  // Asks the window to close: handlers see a close request and may prevent it; otherwise the
  // window is destroyed.
  Status close(std::string_view label);
  // Destroys the window at once.
  Status destroy(std::string_view label);

  // Files dragged over or dropped on the window (as the desktop reports them): handlers see a
  // drag_drop event. Fails when the window does not exist.
  Status drag_drop(std::string_view label, DragDrop drop);
  // Files the user handed to the window otherwise: picked in a dialog it showed, or opened with
  // the program. Fails when the window does not exist.
  Status hand_over(std::string_view label, const std::vector<std::string>& paths);
  // Whether `path` (compared as given) was dropped on, picked for or opened in the window since it
  // was built: a page may read only the files the user handed to its own window.
  bool was_handed_over(std::string_view label, std::string_view path) const;

  // Another application came to the front: no window of ours keeps focus.
  void clear_focus();
  std::optional<std::string> focused_label() const;

  std::optional<std::string> token_of(std::string_view label) const;
  // The label of the window holding `token`, compared in constant time.
  std::optional<std::string> label_for_token(std::string_view token) const;

  std::vector<Monitor> monitors() const;
  std::optional<Monitor> primary_monitor() const;
  void set_monitors(std::vector<Monitor> monitors);

  ListenerId add_event_handler(EventHandler handler);
  void remove_event_handler(ListenerId id);

  // Told the label of every window that was built, changed (shown, hidden, focused, moved ...)
  // or destroyed, before the event handlers hear of it, outside the lock; the desktop's
  // stand-ins of the windows follow them with it.
  using ChangeListener = std::function<void(const std::string& label)>;
  ListenerId add_change_listener(ChangeListener listener);
  void remove_change_listener(ListenerId id);

  using DragListener = std::function<void(const std::string& label)>;
  ListenerId add_drag_listener(DragListener listener);
  void remove_drag_listener(ListenerId id);

 private:
  struct Window {
    WindowState state;
    std::string token;
    PhysicalRect restored;  // while maximized
    std::set<std::string, std::less<>> handed_paths;
  };
  using Events = std::vector<WindowEvent>;

  // Runs `change` on the window under the lock, then delivers the events it queued.
  Status modify(std::string_view label, const std::function<Status(Window&, Events&)>& change);
  template <typename T>
  Result<T> read(std::string_view label, const std::function<T(const Window&)>& reader) const;

  void take_focus_locked(Window& window, Events& events);
  void drop_focus_locked(Window& window, Events& events);
  std::optional<Monitor> monitor_of_locked(const WindowState& state) const;
  double scale_of_locked(const WindowState& state) const;
  PhysicalPosition initial_position_locked(const WindowOptions& options, PhysicalSize size) const;
  // Announces the changed windows (`label` and those in `events`), then delivers the events.
  void deliver(std::string_view label, Events& events);

  mutable std::mutex mutex_;
  std::map<std::string, Window, std::less<>> windows_;
  MonitorLayout monitors_;
  std::size_t windows_built_ = 0;
  Listeners<WindowEvent&> handlers_;
  Listeners<const std::string&> change_listeners_;
  Listeners<const std::string&> drag_listeners_;
};

}  // namespace tavrelo::host
