#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "host/server/client_slots.h"
#include "host/server/connection_limits.h"
#include "host/server/event_fd.h"
#include "host/server/gated_connection.h"
#include "utils/unique_fd.h"

namespace tavrelo::host {

// Holds connections until the head of their next request has arrived, so a slow or idle client
// never occupies a worker. One thread polls every waiting connection: one whose head is complete
// is handed on; one that misses the header deadline or hangs up is closed; one whose head grows
// too large is answered 431 and closed. It also caps the connections each client holds open.
class ConnectionGate {
 public:
  // Takes a connection whose head has arrived; runs on the gate's thread, so it must not block.
  using Handoff = std::function<void(GatedConnection)>;

  // `wake` interrupts the gate's wait when a connection arrives or the gate stops.
  ConnectionGate(ConnectionLimits limits, Handoff handoff, EventFd wake);
  ~ConnectionGate();  // stop()
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  // A connection just accepted; closed at once when its client holds its share already.
  void admit(UniqueFd socket);
  // A connection that has been answered and waits for its next request.
  void park(GatedConnection connection);
  // Closes the waiting connections and joins the thread; later arrivals are closed. Idempotent.
  void stop();

 private:
  struct Waiting {
    GatedConnection connection;
    std::chrono::steady_clock::time_point deadline;
    bool peer_gone = false;
  };

  void enqueue(GatedConnection connection);
  void run();
  // Hands on, answers or closes what is ready for it; keeps the rest.
  void settle(std::vector<Waiting>& waiting);
  void receive(Waiting& waiting) const;
  int poll_timeout_ms(const std::vector<Waiting>& waiting) const;

  const ConnectionLimits limits_;
  const Handoff handoff_;
  const EventFd wake_;
  ClientSlots slots_;
  std::mutex mutex_;
  std::vector<Waiting> arrivals_;  // under mutex_
  bool stopping_ = false;          // under mutex_
  std::thread thread_;
};

}  // namespace tavrelo::host
