#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lan_transfer/handlers/request_head.h"
#include "lan_transfer/server/port_binding.h"
#include "utils/result.h"
#include "utils/threads/elastic_pool.h"
#include "utils/unique_fd.h"

// The LAN server: one thread reads requests from every open connection at once (a slow or idle
// peer holds no worker), a pool of workers answers complete requests, one request per connection.
namespace tavrelo::lan_transfer {

struct LanServerSettings {
  std::uint16_t first_port = kDefaultSyncPort;
  std::string bind_address = std::string(kDefaultBindAddress);
  std::size_t workers = 1;
  // From the accept: a head not read by then closes the connection without a reply, a body not
  // complete by then is answered "Body read error".
  std::chrono::milliseconds read_deadline{10'000};
  HeadLimits head_limits;
};

class LanServer {
 public:
  static Result<std::unique_ptr<LanServer>> bind(const LanServerSettings& settings);
  ~LanServer();
  LanServer(const LanServer&) = delete;
  LanServer& operator=(const LanServer&) = delete;

  std::uint16_t port() const { return port_; }

  // Accepts and serves on the calling thread until `stop`.
  void serve();
  // Safe from any thread; `serve` returns soon after.
  void stop();

 private:
  struct Connection;
  class Loop;
  LanServer(const LanServerSettings& settings, BoundListener listener, UniqueFd wake);

  void answer(std::shared_ptr<Connection> connection);
  // A worker hands back an answered connection, to be closed once the peer has read its reply.
  void linger(UniqueFd socket);
  void wake_loop() const;

  LanServerSettings settings_;
  UniqueFd listener_;
  std::uint16_t port_;
  UniqueFd wake_;  // an eventfd the loop waits on beside the sockets
  std::atomic<bool> stopping_{false};
  std::mutex lingering_mutex_;
  std::vector<UniqueFd> lingering_;
  // Last: its jobs use the members above, and it finishes them before they go.
  std::unique_ptr<ElasticPool> workers_;
};

}  // namespace tavrelo::lan_transfer
