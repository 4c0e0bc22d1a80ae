#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/event_hub.h"
#include "host/desktop/single_instance.h"
#include "window_model/window_registry.h"
#include "utils/result.h"

// Later starts of the program and files given to it: the main window comes back and the pages
// hear which files to open.
namespace tavrelo::setup {

inline constexpr std::string_view kFileOpenRequestEvent = "file-open-request";

// Brings the window up (out of the task bar, shown) and gives it the focus.
void force_foreground_window(host::WindowRegistry& windows, std::string_view label);

// Sends "file-open-request" with the paths, in order, to the window's page, which may then read
// them: they are handed over to the window first.
void emit_file_open_request(host::WindowRegistry& windows, host::EventHub& events, std::string_view label,
                            const std::vector<std::string>& paths);

// What a forwarded start needs of the window side; all of it runs on the main thread.
struct SecondInstanceTargets {
  host::WindowRegistry& windows;
  host::EventHub& events;
  // Stops a pending idle close of the window (the reason is "show").
  std::function<void(std::string_view label)> cancel_idle_eviction;
  // The main window, built again when it was closed (the handle file then names the new one).
  std::function<Result<bool>()> recreate_main_window;
};

// A later start handed its command line (program path first) to this process: the main window
// comes back to the front and, when the line names existing files, the pages get them.
void handle_second_instance(const SecondInstanceTargets& targets, const host::InstanceLaunch& launch);

// Starts forwarded before the window side exists wait here; once connected, each goes straight
// to the receiver. Thread-safe: launches arrive on the instance listener's thread.
class LaunchInbox {
 public:
  using Receiver = std::function<void(host::InstanceLaunch)>;

  host::PrimaryInstance::Handler handler();
  // Hands over what waited, then every later launch, in order, until disconnected. The receiver
  // runs under the inbox's lock: it only passes the launch on (to the main thread).
  void connect(Receiver receiver);
  void disconnect();

 private:
  void receive(host::InstanceLaunch launch);

  std::mutex mutex_;
  std::deque<host::InstanceLaunch> waiting_;
  Receiver receiver_;
};

}  // namespace tavrelo::setup
