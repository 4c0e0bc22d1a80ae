#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "host/bridge/command_acl.h"
#include "host/server/body_limits.h"
#include "host/server/connection_limits.h"
#include "host/server/page_source.h"
#include "utils/result.h"

namespace httplib {
class Server;
}

namespace tavrelo::commands {
class Router;
}

namespace tavrelo::host {

class CommandBridge;
class Dialogs;
class EventHub;
class EventStreams;
class GatedServer;
class Opener;
class WindowRegistry;

struct PageServerOptions {
  // Where the chosen port is kept; empty: the port is not kept.
  std::filesystem::path data_dir;
  // A port asked for on the command line: used or the start fails (0: any free port, kept nowhere).
  // Otherwise the kept port, or a new one when it is taken (and then kept).
  std::optional<std::uint16_t> port;
  std::shared_ptr<const PageSource> pages = std::make_shared<FallbackPageSource>();
  CommandAcl acl;
  std::chrono::milliseconds heartbeat{15000};
  ConnectionLimits connections;
  // The dialogs the pages' dialog commands show; none: those commands are not served.
  Dialogs* dialogs = nullptr;
  // Opens the files pages saved where the user chose; none: "open_path" is not served.
  Opener* opener = nullptr;
  // The program's data folder, which no page writes into, even where the user chose to save.
  std::filesystem::path data_folder;
  // Each open event stream holds a worker for as long as its page lives.
  std::size_t worker_threads = 48;
};

// Adds routes before the page routes (the test control); gets the server to install them on, and
// the table where a route that takes request bodies says how large.
using RouteInstaller = std::function<void(httplib::Server&, BodyLimits&)>;

// The loopback HTTP server of the pages and the command bridge, on 127.0.0.1 only. Every
// request must name the server as its Host ("127.0.0.1:{port}" or "localhost:{port}"), and an
// Origin, when sent, must be the server's own. Slow clients are held off by a ConnectionGate.
// A body is read only once the head has passed these checks and its address takes a body of that
// size (413, or 411 without a Content-Length, otherwise).
class PageServer {
 public:
  PageServer(WindowRegistry& windows, EventHub& events, commands::Router& router, PageServerOptions options);
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // Before `start`.
  void add_routes(RouteInstaller installer);
  // Before `start`: requests below `path_prefix` skip the own-origin check, because remote pages
  // call them; their routes check the caller themselves (the picker endpoint).
  void allow_foreign_origins(std::string path_prefix);

  Status start();
  // Ends event streams and waiting calls, then stops serving. Idempotent.
  void stop();

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:{port}"
  std::string origin() const;

 private:
  Result<std::uint16_t> bind();
  void install_guard();

  WindowRegistry& windows_;
  PageServerOptions options_;
  std::unique_ptr<CommandBridge> bridge_;
  std::unique_ptr<EventStreams> streams_;
  std::vector<RouteInstaller> extra_routes_;
  std::vector<std::string> foreign_origin_prefixes_;
  BodyLimits body_limits_;
  std::unique_ptr<GatedServer> server_;  // declared last: stops before what its routes use
  std::thread serving_;
  std::uint16_t port_ = 0;
  bool started_ = false;
};

}  // namespace tavrelo::host
