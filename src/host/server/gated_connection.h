#pragma once

#include <cstddef>
#include <string>

#include "host/server/client_slots.h"
#include "utils/unique_fd.h"

namespace tavrelo::host {

// A client connection of the page server between the gate and the workers.
struct GatedConnection {
  UniqueFd socket;
  ClientSlot slot;
  std::string address;  // the client's
  int port = 0;
  // Bytes read from the socket and not yet parsed: the head of the next request, and whatever
  // came after it.
  std::string pending;
  std::size_t requests_served = 0;
};

}  // namespace tavrelo::host
