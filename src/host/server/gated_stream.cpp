#include "host/server/gated_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavrelo::host {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Waits until `events` are possible on `socket` or `timeout` passes; false on a timeout, an
// error, or when `closing_fd` (when not -1) is raised first.
bool wait_for(int socket, short events, std::chrono::milliseconds timeout, int closing_fd) {
  const SteadyClock::time_point deadline = SteadyClock::now() + timeout;
  for (;;) {
    pollfd waiting[2] = {{socket, events, 0}, {closing_fd, POLLIN, 0}};
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    int ready = ::poll(waiting, closing_fd < 0 ? 1 : 2, static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || waiting[1].revents != 0) return false;
    return waiting[0].revents != 0;
  }
}

}  // namespace

GatedStream::GatedStream(GatedConnection& connection, const ConnectionLimits& limits, Timing timing,
                         int closing_fd)
    : connection_(connection),
      limits_(limits),
      timing_(timing),
      closing_fd_(closing_fd),
      body_start_(SteadyClock::now()) {}

bool GatedStream::is_readable() const {
  return pending_read_ < connection_.pending.size() || wait_readable();
}

bool GatedStream::is_writable() const {
  return wait_writable() && peer_open();
}

ssize_t GatedStream::read(char* ptr, size_t size) {
  const std::string& pending = connection_.pending;
  if (pending_read_ < pending.size()) {
    std::size_t count = std::min(size, pending.size() - pending_read_);
    std::memcpy(ptr, pending.data() + pending_read_, count);
    pending_read_ += count;
    bytes_read_ += count;
    return static_cast<ssize_t>(count);
  }
  if (!wait_readable()) return -1;
  ssize_t got = ::recv(connection_.socket.get(), ptr, size, MSG_DONTWAIT);
  if (got > 0) bytes_read_ += static_cast<std::uint64_t>(got);
  return got;
}

ssize_t GatedStream::write(const char* ptr, size_t size) {
  for (;;) {
    if (!wait_writable()) return -1;
    ssize_t sent = ::send(connection_.socket.get(), ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return sent;
  }
}

void GatedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = connection_.address;
  port = connection_.port;
}

void GatedStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  if (::getsockname(connection_.socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      address.sin_family != AF_INET) {
    return;
  }
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
  ip = text;
  port = ntohs(address.sin_port);
}

socket_t GatedStream::socket() const {
  return connection_.socket.get();
}

void GatedStream::forget_read_bytes() {
  connection_.pending.erase(0, pending_read_);
  pending_read_ = 0;
}

bool GatedStream::wait_readable() const {
  const SteadyClock::time_point deadline = body_start_ + limits_.body_allowance(bytes_read_);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
  if (left.count() <= 0) return false;
  return wait_for(connection_.socket.get(), POLLIN, std::min(left, timing_.read_timeout), closing_fd_);
}

bool GatedStream::wait_writable() const {
  // The closing signal is left out: replies given while the server stops must still go out.
  return wait_for(connection_.socket.get(), POLLOUT, timing_.write_timeout, -1);
}

bool GatedStream::peer_open() const {
  char byte = 0;
  ssize_t got = ::recv(connection_.socket.get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

}  // namespace tavrelo::host
