#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/x11/xlib.h"

namespace tavrelo::platform::x11 {

// What the windows under the input focus said, kept until the server reports a change to one of
// them. Every key asks where the focus is and whose window that is; read afresh, that costs a
// dozen round trips, and on a busy machine each one waits for the server to be scheduled.
//
// The memo hears of changes through the events its connection receives: a destroyed or
// reparented window, a changed WM_STATE, _NET_WM_PID or WM_CLASS on a window the answer was read
// from, a new _NET_ACTIVE_WINDOW on the root. The server sends each such event before its reply
// to any later request, so after a reply `take_events` has everything that happened before it.
// The connection must be this memo's alone: it takes every event that arrives.
class FocusMemo {
 public:
  struct Atoms {
    Atom wm_state;
    Atom wm_pid;
    Atom wm_class;
    Atom active_window;
  };

  // What the focus window resolved to; the parts read later are empty until read.
  struct Facts {
    Window focus = None;
    Window top_level = None;
    std::optional<ProcessId> process;          // of `top_level`, 0 when not known
    std::optional<std::u16string> class_name;  // of `top_level`
  };

  FocusMemo(Display* display, Window root, Atoms atoms);
  FocusMemo(const FocusMemo&) = delete;
  FocusMemo& operator=(const FocusMemo&) = delete;

  // Reads the events that have arrived (without a round trip) and forgets what they changed.
  void take_events();

  // Known facts for the focus in `focus`, or for the top level `window`; null when unknown.
  const Facts* for_focus(Window focus) const;
  const Facts* for_top_level(Window window) const;
  // Keeps `facts` for its focus, read from the windows `read_from` (the focus and its ancestors
  // up to the top level), and watches those. Keeps nothing when one of them is already gone.
  void remember(const Facts& facts, const std::vector<Window>& read_from);
  // Adds what was read later about a remembered top level; nothing when it is not remembered.
  void note_process(Window top_level, ProcessId process);
  void note_class_name(Window top_level, const std::u16string& class_name);

  // The root's _NET_ACTIVE_WINDOW as last read (empty inside: the property is absent), or empty
  // when it has to be read.
  const std::optional<std::optional<unsigned long>>& active_window() const { return active_window_; }
  void remember_active_window(std::optional<unsigned long> window) { active_window_ = window; }

 private:
  void forget_focus();
  // Selects the events that report changes on `windows` (and no longer on the others); false
  // when one of them is gone.
  bool watch(const std::vector<Window>& windows);
  bool watched(Window window) const;
  Facts* mutable_for_top_level(Window window);

  Display* display_;
  Window root_;
  Atoms atoms_;
  std::optional<Facts> facts_;
  std::vector<Window> watched_;
  std::optional<std::optional<unsigned long>> active_window_;
};

}  // namespace tavrelo::platform::x11
