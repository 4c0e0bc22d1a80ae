#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "utils/threads/listeners.h"

namespace tavrelo::host {

class MainThread;
class Opener;
class WindowRegistry;

struct GtkWebWindowsOptions {
  std::string server_origin;  // "http://127.0.0.1:{port}"
  bool developer_extras = false;
  // The web views draw with the graphics processor when the machine has one.
  bool gpu_rendering = true;
};

// Gives every window of the registry a GTK window with a web view and keeps the two in step:
// the registry's changes (from any thread) are applied on the main thread; the user's close
// button, focus changes and moves reach the registry as its own events. Create and destroy on
// the main thread, after the toolkit is initialised.
class GtkWebWindows {
 public:
  GtkWebWindows(WindowRegistry& windows, MainThread& main_thread, Opener& opener,
                GtkWebWindowsOptions options);
  ~GtkWebWindows();
  GtkWebWindows(const GtkWebWindows&) = delete;
  GtkWebWindows& operator=(const GtkWebWindows&) = delete;

  // The X window id of the label's window; none while it does not exist on the desktop.
  std::optional<std::uint64_t> native_handle(std::string_view label) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  ListenerId changes_ = 0;
  ListenerId drags_ = 0;
};

}  // namespace tavrelo::host
