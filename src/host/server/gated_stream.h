#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>

#include "host/server/connection_limits.h"
#include "host/server/gated_connection.h"

namespace tavrelo::host {

// The HTTP library's view of one request on a gated connection. Reads start with the bytes the
// gate read already; reading from the socket stops at the body deadline, when the client pauses
// longer than the read timeout, or once `closing` is raised. The library reads a body in full
// before it calls the route, so the deadline never reaches a handler. Writes wait for the socket
// at most the write timeout each and never for the deadline: a long reply is never cut.
class GatedStream final : public httplib::Stream {
 public:
  struct Timing {
    std::chrono::milliseconds read_timeout;
    std::chrono::milliseconds write_timeout;
  };

  // `connection` and `closing_fd` outlive the stream.
  GatedStream(GatedConnection& connection, const ConnectionLimits& limits, Timing timing, int closing_fd);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override;

  // Bytes handed to the library so far.
  std::uint64_t bytes_read() const { return bytes_read_; }
  // Drops the bytes the library has read from the connection's pending ones.
  void forget_read_bytes();

 private:
  bool wait_readable() const;
  bool wait_writable() const;
  bool peer_open() const;

  GatedConnection& connection_;
  const ConnectionLimits& limits_;
  const Timing timing_;
  const int closing_fd_;
  const std::chrono::steady_clock::time_point body_start_;
  std::size_t pending_read_ = 0;
  std::uint64_t bytes_read_ = 0;
};

}  // namespace tavrelo::host
