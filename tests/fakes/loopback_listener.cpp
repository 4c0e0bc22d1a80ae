#include "fakes/loopback_listener.h"

#include <httplib.h>

#include <chrono>

namespace tavrelo::fakes {

LoopbackListener::LoopbackListener(httplib::Server& server, int port)
    : server_(server),
      port_(port == 0 ? server.bind_to_any_port("127.0.0.1")
                      : (server.bind_to_port("127.0.0.1", port) ? port : -1)) {
  if (!bound()) return;
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackListener::~LoopbackListener() {
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackListener::origin() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace tavrelo::fakes
