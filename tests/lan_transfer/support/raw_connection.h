#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "utils/unique_fd.h"

namespace tavrelo::lan_transfer::testing {

// A client that writes exact bytes to 127.0.0.1:port and reads what comes back until the server
// closes (at most `wait_ms`).
class RawConnection {
 public:
  // From `source`, any address of 127.0.0.0/8, so that one test can be several peers.
  explicit RawConnection(std::uint16_t port, const char* source = "127.0.0.1");

  void send(std::string_view bytes);
  // No more bytes from this side.
  void finish_sending();
  std::string read_to_end(int wait_ms = 5000);

 private:
  UniqueFd socket_;
};

// Sends `request`, closes the sending side and reads the reply to its end.
std::string exchange(std::uint16_t port, std::string_view request, const char* source = "127.0.0.1");

}  // namespace tavrelo::lan_transfer::testing
