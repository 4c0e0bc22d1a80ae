#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/server/body_limits.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::platform::sim {
class SimDesktop;
class SimServiceDiscovery;
}  // namespace tavrelo::platform::sim
namespace tavrelo::commands {
class InspectTestHosts;
}

namespace httplib {
class Server;
}

namespace tavrelo::host {

class Dialogs;
class GlobalShortcuts;
class Opener;
class Tray;
class WindowRegistry;

// What the test control drives. The desktop and the clock are optional: without them the
// actions that need them fail.
struct TestControlTargets {
  platform::sim::SimDesktop* desktop = nullptr;
  GlobalShortcuts* shortcuts = nullptr;
  WindowRegistry* windows = nullptr;
  std::shared_ptr<AdvanceableClock> clock;
  Tray* tray = nullptr;
  Dialogs* dialogs = nullptr;
  std::shared_ptr<commands::InspectTestHosts> inspect_hosts;
  Opener* opener = nullptr;
  std::shared_ptr<platform::sim::SimServiceDiscovery> service_discovery;
};

// Remote control for end-to-end tests, present only when the program runs with test control:
// `POST /__test/{action}` with a JSON argument object and the header X-Tavrelo-Test-Control
// carrying this control's own random token. Actions:
//   create-app {exe, title?, terminal?, browser_address?, document_value?} -> {window, pid}
//   focus-app {exe}
//   close-app {exe?}   (the focused app without exe)    refuse-foreground {attempts}
//   played-sounds {} -> [name ...]   (every sound played so far, oldest first)
//   type {text, perKeyMs?}    key {chord, times?}    settle {}
//   app-text {exe?} -> {exe, text, injection_log, paste_log}   (the focused app without exe)
//   set-clipboard {text}    clipboard {} -> {text}
//   recognize {text}   (what the simulated recognizer's next session hears)
//   recognize-audio {grammar: path | null}   (the recognizer decodes the audio against that JSGF
//       grammar with the desktop's US English model; null: it follows the script again)
//   set-clipboard-image {width, height, rgba: [r, g, b, a]}   (a picture of one colour)
//   press-shortcut {shortcut, state?: "press"|"release"|"tap"} -> {delivered}
//   advance-clock {ms} -> {now_ms}    windows {} -> [{label, visible, focused}]
//   open-window {label} -> {path}   (built when missing, shown unfocused; path carries its token)
//   focus-window {label}    close-window {label}   (Alt+F4: a close request)
//   drop-files {label, paths, x?, y?}
//   move-window {label, x, y}   (outer position, physical pixels)    cursor {x, y}
//   tray {} -> {id, tooltip, visible, removed, items: [{id, text, enabled, checked?} | {separator}]}
//   tray-click {id}   (a menu item)
//   tray-icon-click {button: "left"|"right"|"middle", state?: "down"|"up",
//                    kind?: "click"|"double-click"|"hover"}
//   taskbar-created {}   (the shell restarted: it forgot the icon and broadcasts TaskbarCreated)
//   queue-dialog-answer {kind: "open"|"save"|"message", answer}
//       (the next dialog of that kind takes it; open: null | path | [path ...], save: null | path,
//        message: "ok"|"cancel"|"yes"|"no")
//   dialogs {} -> [{kind: "open", title, filters, defaultPath, multiple, directory}
//                  | {kind: "save", title, filters, defaultPath}
//                  | {kind: "message", title, message, level, buttons}]   (shown so far, oldest first)
//   opened {} -> [{kind: "url"|"path"|"reveal", target} ...]   (what the opener accepted so far,
//       oldest first; nothing is really opened on the simulated desktop)
//   desktop-opened {} -> [{kind: "url"|"path"|"edit"|"reveal", target} ...]   (every request the
//       simulated desktop's opener received, oldest first, whichever part of the program sent it)
//   map-inspect-host {host, address, caFile}   (inspect fetches, previews and expansions alike,
//       reach `host` at `address`, an IPv4 address in 127.0.0.0/8, without the blocked-range
//       check, on the port their address names, and trust the certificates in caFile in place
//       of the system's)
//   mdns-add {instance, addresses: [ip ...], port, properties?: {name: value | null}}
//       (another device announces "_localtransfer._tcp.local." on the simulated network)
//   mdns-remove {instance}    mdns-interfaces {interfaces: [{address, netmask} ...]}
//   seed-activity {events: [...], sessions: [...]}   (recorded activity; see test_control_activity.h)
class TestControl {
 public:
  // Fails when no token can be drawn.
  static Result<std::unique_ptr<TestControl>> create(TestControlTargets targets);
  TestControl(TestControlTargets targets, std::string token);

  const std::string& token() const { return token_; }

  Result<Json> perform(std::string_view action, const Json& arguments);
  // The "/__test/" routes, which take bodies of up to 64 MiB (pictures for the clipboard).
  void install(httplib::Server& server, BodyLimits& bodies);

 private:
  TestControlTargets targets_;
  std::string token_;
};

}  // namespace tavrelo::host
