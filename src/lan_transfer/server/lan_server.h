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
#include "lan_transfer/server/peer_admission.h"
#include "lan_transfer/server/port_binding.h"
#include "utils/result.h"
#include "utils/threads/elastic_pool.h"
#include "utils/unique_fd.h"

// The LAN server: one thread reads requests from every open connection at once (a slow or idle
// peer holds no worker), a pool of workers answers complete requests, one request per connection.
// A request's token is checked from its head, before any body is read. What a flood can take is
// bounded: connections per address and in all (never more than a quarter of the process's
// descriptors, which the page server shares), and a refused accept pauses the loop instead of
// spinning.
namespace tavrelo::lan_transfer {

struct LanServerSettings {
  std::uint16_t first_port = kDefaultSyncPort;
  std::string bind_address = std::string(kDefaultBindAddress);
  std::size_t workers = 1;
  // From the accept: a head not read by then closes the connection without a reply, a body not
  // complete by then is answered "Body read error".
  std::chrono::milliseconds read_deadline{10'000};
  HeadLimits head_limits;
  ConnectionLimits connections;
  TokenFailureLimits token_failures;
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
  LanServer(const LanServerSettings& settings, BoundListener listener, UniqueFd wake, UniqueFd epoll);

  void answer(std::shared_ptr<Connection> connection);
  // A worker hands back an answered connection, to be closed once the peer has read its reply.
  void linger(std::shared_ptr<Connection> connection);
  void wake_loop() const;

  LanServerSettings settings_;
  UniqueFd listener_;
  std::uint16_t port_;
  UniqueFd wake_;   // an eventfd the loop waits on beside the sockets
  UniqueFd epoll_;  // the loop's
  // Kept open to be given up when the process runs out of descriptors (the loop's only).
  UniqueFd spare_;
  std::atomic<bool> stopping_{false};
  ConnectionCounter counter_;  // before the connections below: their tickets point to it
  std::mutex lingering_mutex_;
  std::vector<std::shared_ptr<Connection>> lingering_;
  // Last: its jobs use the members above, and it finishes them before they go.
  std::unique_ptr<ElasticPool> workers_;
};

}  // namespace tavrelo::lan_transfer
