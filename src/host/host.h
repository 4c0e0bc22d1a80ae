#pragma once

// Room src/host: page server, bridge, desktop. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/command_acl.h"
#include "host/bridge/event_hub.h"
#include "host/desktop/dialogs.h"
#include "host/desktop/global_shortcuts.h"
#include "host/desktop/notifications.h"
#include "host/desktop/opener.h"
#include "host/desktop/tray.h"
#include "host/inspect/picker_endpoint.h"
#include "host/media/sealed_media.h"
#include "host/server/page_source.h"
#include "utils/clock.h"
#include "utils/result.h"
#include "window_model/main_thread.h"
#include "window_model/real_desktop.h"
#include "window_model/window_registry.h"

namespace tavrelo::commands {
class InspectDesktop;
class InspectTestHosts;
class Router;
}  // namespace tavrelo::commands
namespace tavrelo::platform::sim {
class SimServiceDiscovery;
}
namespace tavrelo::platform {
class Platform;
}

namespace tavrelo::host {

class DesktopStandIns;
class PageServer;
class TestControl;

struct HostOptions {
  std::filesystem::path data_dir;
  // --port: this port or fail; otherwise the one kept in the data folder.
  std::optional<std::uint16_t> port;
  // The built pages; when the folder holds no "index.html" a minimal boot document is served.
  std::filesystem::path pages_dir;
  // Replaces `pages_dir` when set (pages built into the program).
  std::shared_ptr<const PageSource> pages;
  // What each window's page may call.
  std::optional<CommandAcl> acl;  // default: default_command_acl()
  // --test-control: the /__test/ routes with their own token, kept in "test-control.token".
  bool test_control = false;
  // With the test control: the simulated network its "mdns-*" actions drive.
  std::shared_ptr<platform::sim::SimServiceDiscovery> sim_service_discovery;
  // Advanced by the test control; none: "advance-clock" fails.
  std::shared_ptr<AdvanceableClock> manual_clock;
  std::shared_ptr<Clock> clock = process_clock_handle();
  // The folders whose files pages may load through "/media/…"; none: every media request is refused.
  std::vector<std::filesystem::path> media_roots;
  // Folders of which pages may load only the images (by the media types of "/media/…"), such as
  // the downloads menu's thumbnails.
  std::vector<std::filesystem::path> image_roots;
  // Files the media route serves opened from their sealed form (the activity thumbnails).
  SealedMediaReader sealed_media;
  // Windows on a real desktop, whose loop becomes the main thread; none: the windows are the
  // registry's headless model. `start()` and `run()` are then called on the same thread, which
  // becomes the main thread.
  RealDesktopFactory real_desktop;
};

// The desktop facilities the program's windows live in: windows by label, events to their
// pages, the main-thread queue, global shortcuts, tray, notifications, dialogs, the opener,
// and the loopback page server that carries the command bridge.
//
// Use: create, `start()` (binds the server), then `run()` on the main thread until `quit()`;
// `stop()` (or destruction) ends the server.
class Host {
 public:
  Host(HostOptions options, commands::Router& router, platform::Platform* platform = nullptr);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  Status start();
  void stop();

  // Serves the main-thread queue on the calling thread until `quit()`.
  void run();
  void quit();

  WindowRegistry& windows() { return windows_; }
  EventHub& events() { return events_; }
  MainThread& main_thread() { return main_thread_; }
  GlobalShortcuts& shortcuts() { return shortcuts_; }
  Tray& tray() { return tray_; }
  Notifications& notifications() { return notifications_; }
  Dialogs& dialogs() { return dialogs_; }
  Opener& opener() { return opener_; }
  // The desktop's handle of the window (its X window with real windows, its stand-in on the
  // simulated desktop); none for a missing window or without a desktop.
  std::optional<std::uint64_t> native_handle(std::string_view label) const;
  // Whether the desktop asks the user in front of a window to grant its page a permission: the
  // simulated desktop does, as the web view it stands for.
  bool desktop_asks_page_permissions() const;

  // After `start()`.
  std::uint16_t port() const;
  // "http://127.0.0.1:{port}/?window={label}&wt={token}" of a live window.
  Result<std::string> window_url(std::string_view label) const;
  // The test control's token when it is enabled and started.
  std::optional<std::string> test_control_token() const;
  // The inspect commands' picker window, events and sources; the picker reports through the
  // picker endpoint. Valid while the host lives.
  std::shared_ptr<commands::InspectDesktop> inspect_desktop() const;
  // The inspect hosts the test control maps to loopback servers; null without test control.
  std::shared_ptr<commands::InspectTestHosts> inspect_test_hosts() const { return inspect_test_hosts_; }

 private:
  void forward_window_events();

  HostOptions options_;
  commands::Router& router_;
  platform::Platform* platform_;
  MainThread main_thread_;
  WindowRegistry windows_;
  std::unique_ptr<DesktopStandIns> stand_ins_;  // with a simulated desktop
  std::unique_ptr<RealDesktop> real_desktop_;   // with real windows
  EventHub events_;
  GlobalShortcuts shortcuts_;
  Tray tray_;
  Notifications notifications_;
  Dialogs dialogs_;
  Opener opener_;
  std::unique_ptr<TestControl> test_control_;
  std::shared_ptr<commands::InspectTestHosts> inspect_test_hosts_;
  PickerEndpoint picker_endpoint_;
  std::shared_ptr<commands::InspectDesktop> inspect_desktop_;
  std::unique_ptr<PageServer> server_;
  ListenerId window_events_ = 0;
};

inline constexpr const char* kTestControlTokenFile = "test-control.token";

}  // namespace tavrelo::host
