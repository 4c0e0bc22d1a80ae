#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fakes/loopback_listener.h"

namespace httplib {
class Server;
}

namespace tavrelo::fakes {

// The maker's update host on an ephemeral 127.0.0.1 port: the previous-release manifest at
// /api/updater/previous.json (a set JSON text, or 204 No Content when none is set) and release
// packages at /packages/<name>, sent with a Content-Length or chunked without one. Records the
// path of every request.
class FakeUpdateServer {
 public:
  FakeUpdateServer();
  ~FakeUpdateServer();
  FakeUpdateServer(const FakeUpdateServer&) = delete;
  FakeUpdateServer& operator=(const FakeUpdateServer&) = delete;

  std::string base_url() const;
  std::string manifest_url() const { return base_url() + "/api/updater/previous.json"; }
  std::string package_url(const std::string& name) const { return base_url() + "/packages/" + name; }

  void set_manifest(std::string json);
  void clear_manifest();  // back to 204
  void set_package(const std::string& name, std::string bytes, bool with_content_length = true);

  std::vector<std::string> requested_paths() const;

 private:
  struct State;
  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<State> state_;
  // Last: it stops serving before the routes' state goes.
  std::optional<LoopbackListener> listener_;
};

}  // namespace tavrelo::fakes
