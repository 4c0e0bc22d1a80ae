#include "host/server/gated_server.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "host/server/gated_stream.h"
#include "host/server/request_head.h"

namespace tavrelo::host {

namespace {

// Runs each accepted connection's task at once on the accept thread; the task only parks the
// connection with the gate, so accepting never waits for a worker.
class AcceptThreadQueue final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override {}
};

std::chrono::milliseconds duration_of(time_t seconds, time_t microseconds) {
  return std::chrono::seconds(seconds) +
         std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(microseconds));
}

}  // namespace

Result<std::unique_ptr<GatedServer>> GatedServer::create(ConnectionLimits limits,
                                                         std::size_t worker_threads) {
  TAVRELO_ASSIGN_OR_RETURN(EventFd gate_wake, EventFd::create());
  TAVRELO_ASSIGN_OR_RETURN(EventFd closing, EventFd::create());
  return std::make_unique<GatedServer>(limits, worker_threads, std::move(gate_wake), std::move(closing));
}

GatedServer::GatedServer(ConnectionLimits limits, std::size_t worker_threads, EventFd gate_wake,
                         EventFd closing)
    : limits_(limits),
      closing_(std::move(closing)),
      // A worker starts when every other one is busy: each open event stream holds one.
      workers_(worker_threads, kIdleThreadLifetime, "page-worker"),
      gate_(
          limits,
          [this](GatedConnection connection) {
            // The pool's tasks must be copyable.
            auto shared = std::make_shared<GatedConnection>(std::move(connection));
            workers_.submit([this, shared] { serve(std::move(*shared)); });
          },
          std::move(gate_wake)) {
  // The library takes the queue over and deletes it when it stops.
  new_task_queue = [] { return std::make_unique<AcceptThreadQueue>().release(); };
  // Only named in the Keep-Alive reply header; the gate enforces it.
  set_keep_alive_timeout(
      std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits.header_deadline).count()));
}

GatedServer::~GatedServer() {
  close_connections();
}

void GatedServer::deepen_accept_queue() {
  ::listen(svr_sock_, SOMAXCONN);
}

void GatedServer::close_connections() {
  if (std::exchange(closed_, true)) return;
  gate_.stop();
  closing_.raise();
  workers_.shutdown();
}

bool GatedServer::process_and_close_socket(socket_t socket) {
  gate_.admit(UniqueFd(socket));
  return true;
}

void GatedServer::serve(GatedConnection connection) {
  if (closing_.raised()) return;
  const std::optional<RequestHead> head = find_request_head(connection.pending);
  GatedStream stream(connection, limits_,
                     {duration_of(read_timeout_sec_, read_timeout_usec_),
                      duration_of(write_timeout_sec_, write_timeout_usec_)},
                     closing_.fd());
  const bool last = ++connection.requests_served >= keep_alive_max_count_;
  bool client_closes = false;
  const bool answered = process_request(stream, last, client_closes, nullptr);
  // The next request starts where this one ends, so the connection is kept only when that place
  // is known and was read up to.
  const bool read_to_end =
      head && head->body_length && stream.bytes_read() == head->length + *head->body_length;
  stream.forget_read_bytes();
  if (answered && !last && !client_closes && read_to_end) {
    gate_.park(std::move(connection));
    return;
  }
  ::shutdown(connection.socket.get(), SHUT_RDWR);
}

}  // namespace tavrelo::host
