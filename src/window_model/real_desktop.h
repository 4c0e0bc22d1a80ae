#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::host {

class Dialogs;
class EventHub;
class GlobalShortcuts;
class MainThread;
class Notifications;
class Opener;
class Tray;
class WindowRegistry;

// The host's models that a real desktop shows.
struct RealDesktopModels {
  WindowRegistry& windows;
  MainThread& main_thread;
  // The pages' events: a desktop hands each window's events to its view itself.
  EventHub& events;
  Opener& opener;
  Tray& tray;
  Notifications& notifications;
  Dialogs& dialogs;
  GlobalShortcuts& shortcuts;
};

// The windows of a real desktop toolkit. The program chooses one; the host drives it only through
// this, so that the host itself (and whatever runs it headless: the simulated desktop, `invoke`,
// the tests) needs no toolkit.
class RealDesktop {
 public:
  virtual ~RealDesktop() = default;
  // Once the page server listens at `server_origin` ("http://127.0.0.1:{port}"): shows the
  // registry's windows, the tray, notifications and dialogs, and takes the global shortcuts.
  // Called on the thread that will run the desktop.
  virtual void attach(const RealDesktopModels& models, const std::string& server_origin) = 0;
  // Serves the desktop's events and the main-thread queue until the main thread quits.
  virtual void run() = 0;
  // The desktop's handle of the label's window; none while it does not exist there.
  virtual std::optional<std::uint64_t> native_handle(std::string_view label) const = 0;
  // Whether the desktop asks the user, in front of a window, to grant its page a permission
  // (the camera, notifications ...); one that refuses them all never asks.
  virtual bool asks_page_permissions() const = 0;
};

// Opens the desktop (its display) before the host starts; fails when there is none.
using RealDesktopFactory = std::function<Result<std::unique_ptr<RealDesktop>>()>;

}  // namespace tavrelo::host
