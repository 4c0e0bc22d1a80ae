#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/window_manager.h"
#include "platform/x11/focus_memo.h"
#include "platform/x11/x11_connection.h"

namespace tavrelo::platform::x11 {

// Top-level windows as the window manager's EWMH properties describe them. X windows have no
// owning thread, so a foreign window's thread is its process id.
class X11Windows final : public WindowManager {
 public:
  explicit X11Windows(std::unique_ptr<X11Connection> connection);

  WindowHandle foreground_window() override;
  WindowOwner window_owner(WindowHandle window) override;
  ProcessId current_process_id() override;
  std::optional<std::u16string> process_image_path(ProcessId process) override;
  std::optional<std::u16string> window_text(WindowHandle window) override;
  std::optional<FocusWindowInfo> focus_window(ThreadId thread) override;
  bool set_foreground_window(WindowHandle window) override;
  bool bring_window_to_top(WindowHandle window) override;
  bool attach_thread_input(ThreadId from, ThreadId to, bool attach) override;

 private:
  bool exists(Window window);
  // Asks the window manager (and, without one, the server) to give `window` the focus.
  bool request_foreground(WindowHandle window);
  // The input focus and the top level it lies in; none without a focus.
  std::optional<FocusMemo::Facts> focus_facts();
  // The root's _NET_ACTIVE_WINDOW; none without a window manager.
  std::optional<unsigned long> active_window();
  // The client window (the one with WM_STATE or _NET_WM_PID) that holds `window`, or `window`;
  // adds each window it read from to `read_from`.
  Window top_level_of(Window window, std::vector<Window>& read_from);
  // Whether `window` is `ancestor` or lies inside it.
  bool holds(Window ancestor, Window window);
  // The parent of `window` in the window tree; none when the window is gone.
  std::optional<Window> parent_of(Window window);
  std::optional<ProcessId> pid_of(Window window);

  std::unique_ptr<X11Connection> connection_;
  Display* display_;
  std::mutex mutex_;  // guards the display's request stream and the memo
  FocusMemo memo_;
};

}  // namespace tavrelo::platform::x11
