#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <utility>

#include "commands/router/registry.h"
#include "commands/router/router.h"
#include "host/bridge/event_hub.h"
#include "host/server/page_server.h"
#include "window_model/window_registry.h"
#include "utils/threads/runtime.h"

namespace tavrelo::host::bench {

// One window, "main", allowed one command, calling the loopback page server as a page's bridge
// does: posts on a kept-alive connection carrying the window's token.
class LoopbackPage {
 public:
  LoopbackPage(std::shared_ptr<commands::CommandRegistry> registry, const std::string& granted)
      : window_created_(create_main(windows_)),
        router_(std::move(registry), runtime_),
        server_(windows_, events_, router_, grant(granted)) {}

  // Null once the window exists and the server serves; else the step that failed.
  const char* start() {
    if (!window_created_) return "window";
    if (!server_.start().ok()) return "start";
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true);
    headers_ = {{"X-Tavrelo-Window", *windows_.token_of("main")}};
    return nullptr;
  }

  WindowRegistry& windows() { return windows_; }

  httplib::Result post(const std::string& path, const std::string& body) {
    return client_->Post(path, headers_, body, "application/json");
  }

 private:
  static bool create_main(WindowRegistry& windows) {
    WindowOptions main;
    main.label = "main";
    return windows.create(main).ok();
  }
  static PageServerOptions grant(const std::string& command) {
    PageServerOptions options;
    options.acl.grant("main", command);
    return options;
  }

  WindowRegistry windows_;
  bool window_created_;
  EventHub events_;
  runtime::Runtime runtime_{2, 2};
  commands::Router router_;
  PageServer server_;  // stops before the router and runtime its calls use
  std::unique_ptr<httplib::Client> client_;
  httplib::Headers headers_;
};

}  // namespace tavrelo::host::bench
