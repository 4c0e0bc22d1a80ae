#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tavrelo::host {

// How long a client may take to send a request, and how many connections it may hold. They keep
// slow or idle clients from holding the page server's workers; a reply, however long (an event
// stream, a slow command), is never cut by them.
struct ConnectionLimits {
  // From a connection's opening, or the end of its previous reply, to the end of a request's
  // head. A kept-alive connection that stays idle this long is closed too.
  std::chrono::milliseconds header_deadline{5000};
  // A body gets this long, plus the time its bytes read so far take at `body_bytes_per_second`,
  // up to `max_body_time`: one that trickles is cut soon after the floor, and none takes longer
  // than the cap.
  std::chrono::milliseconds body_deadline_floor{10000};
  std::uint64_t body_bytes_per_second = std::uint64_t{64} << 10;
  // However steadily a body comes, it gets no longer than this: a sender just above the rate
  // would otherwise hold a worker for as long as it liked.
  std::chrono::milliseconds max_body_time{60000};
  // Open connections from one address, the requests being served included. A browser holds at
  // most six to one server per profile.
  std::size_t max_connections_per_client = 64;
  // A head that grows past this without ending is answered 431 and closed.
  std::size_t max_header_bytes = std::size_t{32} << 10;

  // The time a body may take when `bytes_read` of it (and its head) have arrived.
  std::chrono::milliseconds body_allowance(std::uint64_t bytes_read) const {
    return std::min(max_body_time, body_deadline_floor +
                                       std::chrono::milliseconds(bytes_read * 1000 / body_bytes_per_second));
  }
};

}  // namespace tavrelo::host
