#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "fakes/loopback_listener.h"

namespace httplib {
class Server;
}

namespace tavrelo::fakes {

// The model server vendor's download site on an ephemeral 127.0.0.1 port: the installer at
// /download/OllamaSetup.exe with a chosen status and body, sent in small chunks; optionally the
// connection drops after the first half of the body. Counts the downloads.
class FakeInstallerServer {
 public:
  FakeInstallerServer();
  ~FakeInstallerServer();
  FakeInstallerServer(const FakeInstallerServer&) = delete;
  FakeInstallerServer& operator=(const FakeInstallerServer&) = delete;

  std::string installer_url() const;

  void set_installer(int status, std::string bytes, bool drop_halfway = false);
  int downloads() const;

 private:
  struct State;
  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<State> state_;
  // Last: it stops serving before the routes' state goes.
  std::optional<LoopbackListener> listener_;
};

}  // namespace tavrelo::fakes
