#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commands/router/registry.h"
#include "commands/router/router.h"
#include "host/host.h"
#include "support/temp_dir.h"
#include "utils/threads/runtime.h"

namespace tavrelo::host::tests {

// Polls until `done` holds, for at most `limit` of real time: a window appearing on the X server
// or a page loading in a web view settles on other threads and processes.
bool eventually(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30));

// Windows "window-0" … "window-7", whose pages may call the bridge as "main" and "second" may.
inline constexpr int kNumberedWindows = 8;
inline std::string numbered_window(int index) {
  return "window-" + std::to_string(index);
}

// A Host with real windows serving one page: the boot document calls "get_snippets" through the
// command bridge with the token it was given and shows a full red page. Every call reaches
// `calls` as its window label. The host is made and run on the process's main thread, as in the
// program (WebKit ends its objects at exit on that thread); the test's steps run beside it.
class GtkHost {
 public:
  GtkHost();
  ~GtkHost();
  GtkHost(const GtkHost&) = delete;
  GtkHost& operator=(const GtkHost&) = delete;

  // False when the host could not start (no display, or the toolkit failed); `failure` says why.
  bool started() const { return started_; }
  const std::string& failure() const { return failure_; }

  // Runs the main loop on this thread while `steps` run on another; returns when they end.
  void drive(const std::function<void()>& steps);

  Host& host() { return *host_; }
  WindowRegistry& windows() { return host_->windows(); }
  // Runs `change` on the main thread, as the program's window changes are made, and returns its status.
  Status on_main(const std::function<Status()>& change);

  std::vector<std::string> calls();
  // The calls' arguments that were not empty, in order.
  std::vector<Json> bodies();

 private:
  ::tavrelo::testing::TempDir data_;
  runtime::Runtime runtime_{2, 2};
  std::shared_ptr<commands::CommandRegistry> registry_ = std::make_shared<commands::CommandRegistry>();
  std::unique_ptr<commands::Router> router_;
  std::mutex calls_mutex_;
  std::vector<std::string> calls_;
  std::vector<Json> bodies_;
  std::unique_ptr<Host> host_;
  bool started_ = false;
  std::string failure_;
};

}  // namespace tavrelo::host::tests
