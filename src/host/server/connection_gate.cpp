#include "host/server/connection_gate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include "host/server/request_head.h"
#include "utils/threads/thread_name.h"

namespace tavrelo::host {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 4096;
constexpr std::string_view kHeadTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

struct Peer {
  std::string address;
  int port = 0;
};

std::optional<Peer> peer_of(int socket) {
  sockaddr_storage storage{};
  socklen_t length = sizeof(storage);
  if (::getpeername(socket, reinterpret_cast<sockaddr*>(&storage), &length) != 0) return std::nullopt;
  char text[INET6_ADDRSTRLEN] = {};
  if (storage.ss_family == AF_INET) {
    const auto& address = reinterpret_cast<const sockaddr_in&>(storage);
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    return Peer{text, ntohs(address.sin_port)};
  }
  if (storage.ss_family == AF_INET6) {
    const auto& address = reinterpret_cast<const sockaddr_in6&>(storage);
    ::inet_ntop(AF_INET6, &address.sin6_addr, text, sizeof(text));
    return Peer{text, ntohs(address.sin6_port)};
  }
  return std::nullopt;
}

enum class Verdict { kWait, kReady, kTooLarge, kClose };

}  // namespace

ConnectionGate::ConnectionGate(ConnectionLimits limits, Handoff handoff, EventFd wake)
    : limits_(limits),
      handoff_(std::move(handoff)),
      wake_(std::move(wake)),
      slots_(limits.max_connections_per_client),
      thread_([this] { run(); }) {}

ConnectionGate::~ConnectionGate() {
  stop();
}

void ConnectionGate::admit(UniqueFd socket) {
  std::optional<Peer> peer = peer_of(socket.get());
  if (!peer) return;
  std::optional<ClientSlot> slot = slots_.take(peer->address);
  if (!slot) return;
  enqueue(GatedConnection{std::move(socket), std::move(*slot), std::move(peer->address), peer->port, {}, 0});
}

void ConnectionGate::park(GatedConnection connection) {
  enqueue(std::move(connection));
}

void ConnectionGate::enqueue(GatedConnection connection) {
  {
    std::lock_guard guard(mutex_);
    if (stopping_) return;  // `connection` closes on the way out
    arrivals_.push_back(Waiting{std::move(connection), SteadyClock::now() + limits_.header_deadline});
  }
  wake_.raise();
}

void ConnectionGate::stop() {
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
  }
  wake_.raise();
  if (thread_.joinable()) thread_.join();
  std::lock_guard guard(mutex_);
  arrivals_.clear();
}

void ConnectionGate::run() {
  name_current_thread("page-gate");
  std::vector<Waiting> waiting;
  std::vector<pollfd> polled;
  for (;;) {
    // Cleared before the arrivals are taken, so one that comes later raises it again.
    wake_.clear();
    {
      std::lock_guard guard(mutex_);
      if (stopping_) return;
      std::move(arrivals_.begin(), arrivals_.end(), std::back_inserter(waiting));
      arrivals_.clear();
    }
    settle(waiting);
    polled.assign(1, pollfd{wake_.fd(), POLLIN, 0});
    for (const Waiting& entry : waiting) polled.push_back(pollfd{entry.connection.socket.get(), POLLIN, 0});
    if (::poll(polled.data(), polled.size(), poll_timeout_ms(waiting)) <= 0) continue;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      if (polled[i + 1].revents != 0) receive(waiting[i]);
    }
  }
}

void ConnectionGate::settle(std::vector<Waiting>& waiting) {
  const SteadyClock::time_point now = SteadyClock::now();
  const auto verdict_on = [&](const Waiting& entry) {
    const std::string& pending = entry.connection.pending;
    if (std::optional<RequestHead> head = find_request_head(pending);
        head && head->length <= limits_.max_header_bytes) {
      return Verdict::kReady;
    }
    if (pending.size() > limits_.max_header_bytes) return Verdict::kTooLarge;
    if (entry.peer_gone || now >= entry.deadline) return Verdict::kClose;
    return Verdict::kWait;
  };
  std::size_t kept = 0;
  for (Waiting& entry : waiting) {
    const Verdict verdict = verdict_on(entry);
    if (verdict == Verdict::kWait) {
      if (&waiting[kept] != &entry) waiting[kept] = std::move(entry);
      ++kept;
      continue;
    }
    GatedConnection leaving = std::move(entry.connection);
    if (verdict == Verdict::kReady) {
      handoff_(std::move(leaving));
    } else if (verdict == Verdict::kTooLarge) {
      // Best effort and never blocking: the connection closes either way.
      ::send(leaving.socket.get(), kHeadTooLarge.data(), kHeadTooLarge.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
  }
  waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(kept), waiting.end());
}

void ConnectionGate::receive(Waiting& entry) const {
  std::string& pending = entry.connection.pending;
  // Reads no further than one byte past the head limit: enough to tell the head is too large.
  const std::size_t room =
      limits_.max_header_bytes + 1 - std::min(pending.size(), limits_.max_header_bytes + 1);
  if (room == 0) return;
  char buffer[kReadChunk];
  ssize_t got = ::recv(entry.connection.socket.get(), buffer, std::min(room, sizeof(buffer)), MSG_DONTWAIT);
  if (got > 0) {
    pending.append(buffer, static_cast<std::size_t>(got));
  } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    entry.peer_gone = true;
  }
}

int ConnectionGate::poll_timeout_ms(const std::vector<Waiting>& waiting) const {
  if (waiting.empty()) return -1;
  SteadyClock::time_point first =
      std::min_element(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
        return a.deadline < b.deadline;
      })->deadline;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(first - SteadyClock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace tavrelo::host
