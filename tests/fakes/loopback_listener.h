#pragma once

#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace tavrelo::fakes {

// Serves a fake's routes on 127.0.0.1, at a port the system picks, on a thread of its own; stops
// and joins it when destroyed. Install the routes first: serving starts in the constructor.
class LoopbackListener {
 public:
  explicit LoopbackListener(httplib::Server& server);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:{port}"
  std::string origin() const;

 private:
  httplib::Server& server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace tavrelo::fakes
