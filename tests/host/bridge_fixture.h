#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "commands/router/registry.h"
#include "commands/router/router.h"
#include "host/bridge/event_hub.h"
#include "host/server/page_server.h"
#include "window_model/window_registry.h"
#include "support/temp_dir.h"
#include "utils/threads/runtime.h"

namespace tavrelo::host::tests {

// The comment line an event stream sends first, once it is open.
inline constexpr std::string_view kStreamOpened = ": connected";

// Every call a test handler saw.
struct CallLog {
  std::mutex mutex;
  std::vector<std::string> entries;  // "label command"
  void add(const commands::CommandCall& call) {
    std::lock_guard guard(mutex);
    entries.push_back(call.window_label + " " + call.args.command());
  }
  std::size_t size() {
    std::lock_guard guard(mutex);
    return entries.size();
  }
};

// A private command registry whose handlers count their calls, behind a real router, served by
// a page server on 127.0.0.1 with two windows, "main" and "magic-menu".
class BridgeFixture {
 public:
  BridgeFixture();
  ~BridgeFixture();

  // Builds and starts the server; `options.acl` and `options.data_dir` are filled in when empty.
  // `prepare` adds routes to the server before it starts.
  void start(PageServerOptions options = {}, const std::function<void(PageServer&)>& prepare = {});

  std::string token(std::string_view label) const { return *windows.token_of(label); }
  httplib::Client client() const;
  // POST /ipc/{command} with a JSON body from the window `label`.
  httplib::Result call(std::string_view label, std::string_view command,
                       const std::string& body = "{}") const;

  ::tavrelo::testing::TempDir data;
  WindowRegistry windows;
  EventHub events;
  runtime::Runtime runtime{2, 2};
  CallLog calls;
  std::shared_ptr<commands::CommandRegistry> registry = std::make_shared<commands::CommandRegistry>();
  std::unique_ptr<commands::Router> router;
  std::unique_ptr<PageServer> server;
};

// Reads one event stream on its own thread.
class StreamReader {
 public:
  StreamReader(std::uint16_t port, httplib::Headers headers, std::string path);
  ~StreamReader();
  // Waits (bounded) until the text read so far contains `needle`.
  bool wait_for(std::string_view needle);
  std::string text();
  int status();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string text_;
  int status_ = 0;
  bool finished_ = false;
  httplib::Client client_;
  std::thread thread_;
};

}  // namespace tavrelo::host::tests
