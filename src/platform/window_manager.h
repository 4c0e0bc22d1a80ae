#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

// Top-level windows, their processes and the foreground.
namespace tavrelo::platform {

struct WindowOwner {
  ThreadId thread = 0;
  ProcessId process = 0;
};

// The window that has keyboard focus inside a thread's GUI, as the focus query reports it.
struct FocusWindowInfo {
  WindowHandle window = 0;
  std::u16string class_name;
  std::uint32_t style = 0;
};

namespace window_style {
inline constexpr std::uint32_t kEditPassword = 0x20;
}

class WindowManager {
 public:
  virtual ~WindowManager() = default;

  virtual WindowHandle foreground_window() = 0;
  // Zeroes for a window that does not exist.
  virtual WindowOwner window_owner(WindowHandle window) = 0;
  virtual ProcessId current_process_id() = 0;
  // The full image path of a process; none when the process cannot be opened or does not exist.
  virtual std::optional<std::u16string> process_image_path(ProcessId process) = 0;
  // The caption, in UTF-16 units as stored; none for a missing window.
  virtual std::optional<std::u16string> window_text(WindowHandle window) = 0;
  // None when the query fails or the thread names no focus window.
  virtual std::optional<FocusWindowInfo> focus_window(ThreadId thread) = 0;

  // Asks for `window` to become the foreground window; false when refused.
  virtual bool set_foreground_window(WindowHandle window) = 0;
  virtual bool bring_window_to_top(WindowHandle window) = 0;
  // Shares (or stops sharing) the input state of two threads; false when either is unknown.
  virtual bool attach_thread_input(ThreadId from, ThreadId to, bool attach) = 0;
};

}  // namespace tavrelo::platform
