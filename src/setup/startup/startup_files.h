#pragma once

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "host/bridge/event_hub.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"
#include "utils/threads/runtime.h"
#include "utils/threads/task_gate.h"

namespace tavrelo::setup {

// How long files given at start-up wait for the pages to be ready to hear them.
inline constexpr std::chrono::milliseconds kColdStartDeliveryDelay{800};

// What the start-up does with its own command line: files given to it reach the main page a
// moment later (the delivery brings the window up); otherwise the main window shows, unless the
// system started the program at log-on.
class StartupFiles {
 public:
  StartupFiles(host::WindowRegistry& windows, host::EventHub& events, host::MainThread& main_thread,
               runtime::Runtime& runtime);
  // A delivery still waiting does nothing.
  ~StartupFiles();
  StartupFiles(const StartupFiles&) = delete;
  StartupFiles& operator=(const StartupFiles&) = delete;

  // `arguments`: the command line without the program path.
  void handle(std::span<const std::string> arguments);

 private:
  void deliver(const std::vector<std::string>& files);

  host::WindowRegistry& windows_;
  host::EventHub& events_;
  host::MainThread& main_thread_;
  runtime::Runtime& runtime_;
  runtime::AbortHandle delivery_;
  TaskGate gate_;
};

}  // namespace tavrelo::setup
