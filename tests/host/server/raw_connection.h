#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utils/unique_fd.h"

namespace tavrelo::host::tests {

// A hand-driven client connection to the page server, for the requests an HTTP client library
// never sends: unfinished heads, stalled bodies, several requests at once.
class RawConnection {
 public:
  // Connects from `source` (any loopback address: each is a different client to the server).
  explicit RawConnection(std::uint16_t port, const std::string& source = "127.0.0.1");

  bool connected() const { return connected_; }
  void send(std::string_view bytes);

  // One whole reply (its body framed by Content-Length), or none once the server closes or
  // `timeout` passes.
  std::optional<std::string> read_reply(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Whether the server closed the connection within `timeout`; what it sent before is kept in
  // `received()`.
  bool closed_by_server(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Nothing to read and no close seen, right now.
  bool idle_and_open();
  const std::string& received() const { return received_; }

 private:
  // Reads once, waiting at most until `deadline`; false once the server closed or time is up.
  bool read_more(std::chrono::steady_clock::time_point deadline);

  UniqueFd socket_;
  bool connected_ = false;
  bool server_closed_ = false;
  std::string received_;
};

// "GET / HTTP/1.1" with the server's own Host; `end` finishes the head.
std::string page_request(std::uint16_t port, bool end = true);

}  // namespace tavrelo::host::tests
