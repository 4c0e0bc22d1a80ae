#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "utils/threads/listeners.h"

namespace tavrelo::host {

class EventHub;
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
// button, focus changes and moves reach the registry as its own events. Each window's events
// go to its page through the view, not through a stream of the page server: a web engine opens
// at most six connections to one server, and a stream held by every window left the seventh
// window's page (and every command of all pages) waiting for one. Create and destroy on the main
// thread, after the toolkit is initialised.
class GtkWebWindows {
 public:
  GtkWebWindows(WindowRegistry& windows, MainThread& main_thread, EventHub& events, Opener& opener,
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
