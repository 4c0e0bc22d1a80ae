#pragma once

#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace tavrelo::fakes {

// Serves a fake's routes on 127.0.0.1, at a port the system picks (or at `port` when one is given),
// on a thread of its own; stops and joins it when destroyed. Install the routes first: serving
// starts in the constructor.
class LoopbackListener {
 public:
  explicit LoopbackListener(httplib::Server& server, int port = 0);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // False when the chosen port could not be bound; nothing is served then.
  bool bound() const { return port_ > 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:{port}"
  std::string origin() const;

 private:
  httplib::Server& server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace tavrelo::fakes
