#pragma once

#include <httplib.h>

#include <cstddef>
#include <memory>

#include "host/server/connection_gate.h"
#include "host/server/connection_limits.h"
#include "host/server/event_fd.h"
#include "utils/result.h"
#include "utils/threads/elastic_pool.h"

namespace tavrelo::host {

// The HTTP library's server behind a ConnectionGate. The accept thread only hands each new
// connection to the gate; a worker takes it once the head of its request has arrived, reads the
// body against the body deadline, and answers. A kept-alive connection then goes back to the gate,
// so neither a slow nor an idle client holds a worker.
class GatedServer final : public httplib::Server {
 public:
  static Result<std::unique_ptr<GatedServer>> create(ConnectionLimits limits, std::size_t worker_threads);
  GatedServer(ConnectionLimits limits, std::size_t worker_threads, EventFd gate_wake, EventFd closing);
  ~GatedServer() override;  // close_connections()

  // After binding: the library listens with a queue of five, so a burst of connections would
  // have the system drop the next ones, and their clients retry only a second or more later.
  void deepen_accept_queue();

  // After `stop()` and the end of `listen_after_bind()`: closes the waiting connections, ends the
  // body reads in progress, and joins the workers once their replies are out. Idempotent; call
  // from the owning thread.
  void close_connections();

 private:
  // On the accept thread (see the task queue set in the constructor).
  bool process_and_close_socket(socket_t socket) override;
  // On a worker: one request, then the connection goes back to the gate or closes.
  void serve(GatedConnection connection);

  const ConnectionLimits limits_;
  const EventFd closing_;
  ElasticPool workers_;
  ConnectionGate gate_;  // after workers_: it hands connections to them
  bool closed_ = false;
};

}  // namespace tavrelo::host
