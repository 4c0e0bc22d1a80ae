#include "lan_transfer/server/lan_server.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "lan_transfer/handlers/lan_routes.h"

namespace tavrelo::lan_transfer {

namespace {

using SteadyClock = std::chrono::steady_clock;

// An answered connection stays open this long at most for its peer to read the reply and close.
constexpr std::chrono::milliseconds kLingerLimit{2'000};
constexpr std::size_t kReadChunk = 8192;

void send_all(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;  // the peer is gone or too slow: nothing more to do for it
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

void set_blocking(int socket, std::chrono::milliseconds send_timeout) {
  const int flags = fcntl(socket, F_GETFL);
  fcntl(socket, F_SETFL, flags & ~O_NONBLOCK);
  timeval timeout{static_cast<time_t>(send_timeout.count() / 1000),
                  static_cast<suseconds_t>(send_timeout.count() % 1000 * 1000)};
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

void set_non_blocking(int socket) {
  fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
}

}  // namespace

struct LanServer::Connection {
  enum class Phase { Head, Body, Lingering };

  UniqueFd socket;
  SteadyClock::time_point deadline;
  Phase phase = Phase::Head;
  RequestHeadParser head;
  ReceivedRequest request;
  std::size_t body_wanted = 0;

  Connection(UniqueFd s, SteadyClock::time_point d, HeadLimits limits)
      : socket(std::move(s)), deadline(d), head(limits) {}
};

// The reading thread's state: the connections still being read, or lingering after their reply.
class LanServer::Loop {
 public:
  explicit Loop(LanServer& server) : server_(server), epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    watch(server_.listener_.get());
    watch(server_.wake_.get());
  }

  void run() {
    std::vector<epoll_event> events(64);
    while (!server_.stopping_.load()) {
      const int ready =
          epoll_wait(epoll_.get(), events.data(), static_cast<int>(events.size()), timeout_ms());
      if (ready < 0 && errno != EINTR) return;
      for (int i = 0; i < std::max(ready, 0); ++i) {
        const int fd = events[static_cast<std::size_t>(i)].data.fd;
        if (fd == server_.listener_.get())
          accept_all();
        else if (fd == server_.wake_.get())
          take_lingering();
        else
          read_from(fd);
      }
      expire();
    }
  }

 private:
  void watch(int fd) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &event);
  }
  void unwatch(int fd) { epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, fd, nullptr); }

  int timeout_ms() const {
    if (connections_.empty()) return -1;
    auto earliest = SteadyClock::time_point::max();
    for (const auto& [fd, connection] : connections_) earliest = std::min(earliest, connection->deadline);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(earliest - SteadyClock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count() + 1, 0, 60'000));
  }

  void accept_all() {
    while (true) {
      sockaddr_storage peer{};
      socklen_t length = sizeof peer;
      UniqueFd socket(accept4(server_.listener_.get(), reinterpret_cast<sockaddr*>(&peer), &length,
                              SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (!socket.valid()) {
        // Accept errors are dropped: the next connection is taken at once.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        continue;
      }
      if (peer.ss_family != AF_INET && peer.ss_family != AF_INET6) continue;
      const auto now = SteadyClock::now();
      if (!lan_sync_enabled()) {
        send_all(socket.get(), sync_disabled_reply());
        add(std::make_shared<Connection>(std::move(socket), now + kLingerLimit,
                                         server_.settings_.head_limits),
            Connection::Phase::Lingering);
        continue;
      }
      add(std::make_shared<Connection>(std::move(socket), now + server_.settings_.read_deadline,
                                       server_.settings_.head_limits),
          Connection::Phase::Head);
    }
  }

  void add(std::shared_ptr<Connection> connection, Connection::Phase phase) {
    connection->phase = phase;
    if (phase == Connection::Phase::Lingering) ::shutdown(connection->socket.get(), SHUT_WR);
    const int fd = connection->socket.get();
    watch(fd);
    connections_[fd] = std::move(connection);
  }

  void take_lingering() {
    std::uint64_t count = 0;
    (void)!::read(server_.wake_.get(), &count, sizeof count);
    std::vector<UniqueFd> answered;
    {
      std::lock_guard lock(server_.lingering_mutex_);
      answered.swap(server_.lingering_);
    }
    for (UniqueFd& socket : answered) {
      set_non_blocking(socket.get());
      add(std::make_shared<Connection>(std::move(socket), SteadyClock::now() + kLingerLimit, HeadLimits{}),
          Connection::Phase::Lingering);
    }
  }

  void read_from(int fd) {
    const auto found = connections_.find(fd);
    if (found == connections_.end()) return;
    Connection& connection = *found->second;
    char buffer[kReadChunk];
    while (true) {
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      const bool at_end = got <= 0;
      if (!take_bytes(connection, std::string_view(buffer, at_end ? 0 : static_cast<std::size_t>(got)),
                      at_end))
        return;  // the connection left the loop
      if (at_end) return;
    }
  }

  // False once the connection left the loop (closed or handed to a worker).
  bool take_bytes(Connection& connection, std::string_view bytes, bool at_end) {
    switch (connection.phase) {
      case Connection::Phase::Lingering:
        if (at_end) return close(connection);
        return true;
      case Connection::Phase::Head: {
        const auto state = at_end ? connection.head.finish() : connection.head.feed(bytes);
        if (state == RequestHeadParser::State::Refused) return close(connection);
        if (state == RequestHeadParser::State::NeedMore) return true;
        connection.request.head = connection.head.request();
        connection.body_wanted = body_bytes_to_read(connection.request.head);
        connection.request.body = connection.head.take_leftover();
        connection.phase = Connection::Phase::Body;
        return append_body(connection, {}, at_end);
      }
      case Connection::Phase::Body:
        return append_body(connection, bytes, at_end);
    }
    return true;
  }

  bool append_body(Connection& connection, std::string_view bytes, bool at_end) {
    std::string& body = connection.request.body;
    body.append(bytes.substr(0, connection.body_wanted - std::min(body.size(), connection.body_wanted)));
    if (body.size() >= connection.body_wanted) {
      body.resize(connection.body_wanted);
      return dispatch(connection, true);
    }
    return at_end ? dispatch(connection, false) : true;
  }

  bool dispatch(Connection& connection, bool body_complete) {
    connection.request.body_complete = body_complete;
    const int fd = connection.socket.get();
    unwatch(fd);
    std::shared_ptr<Connection> handed = std::move(connections_.at(fd));
    connections_.erase(fd);
    server_.answer(std::move(handed));
    return false;
  }

  bool close(Connection& connection) {
    const int fd = connection.socket.get();
    unwatch(fd);
    connections_.erase(fd);
    return false;
  }

  void expire() {
    const auto now = SteadyClock::now();
    std::vector<int> due;
    for (const auto& [fd, connection] : connections_)
      if (connection->deadline <= now) due.push_back(fd);
    for (int fd : due) {
      Connection& connection = *connections_.at(fd);
      if (connection.phase == Connection::Phase::Body)
        dispatch(connection, false);
      else
        close(connection);
    }
  }

  LanServer& server_;
  UniqueFd epoll_;
  std::unordered_map<int, std::shared_ptr<Connection>> connections_;
};

Result<std::unique_ptr<LanServer>> LanServer::bind(const LanServerSettings& settings) {
  TAVRELO_ASSIGN_OR_RETURN(BoundListener listener,
                           bind_sync_port(settings.first_port, settings.bind_address));
  UniqueFd wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake.valid()) return Error("eventfd failed");
  return std::unique_ptr<LanServer>(new LanServer(settings, std::move(listener), std::move(wake)));
}

LanServer::LanServer(const LanServerSettings& settings, BoundListener listener, UniqueFd wake)
    : settings_(settings),
      listener_(std::move(listener.socket)),
      port_(listener.port),
      wake_(std::move(wake)),
      workers_(std::make_unique<ElasticPool>(settings.workers, kIdleThreadLifetime, "lan-worker")) {}

LanServer::~LanServer() {
  stop();
  workers_.reset();
}

void LanServer::serve() {
  Loop loop(*this);
  loop.run();
}

void LanServer::stop() {
  stopping_.store(true);
  wake_loop();
}

void LanServer::wake_loop() const {
  const std::uint64_t one = 1;
  (void)!::write(wake_.get(), &one, sizeof one);
}

void LanServer::answer(std::shared_ptr<Connection> connection) {
  workers_->submit([this, connection = std::move(connection)] {
    const std::string reply = respond_to_lan_request(connection->request);
    set_blocking(connection->socket.get(), settings_.read_deadline);
    send_all(connection->socket.get(), reply);
    ::shutdown(connection->socket.get(), SHUT_WR);
    linger(std::move(connection->socket));
  });
}

void LanServer::linger(UniqueFd socket) {
  if (stopping_.load()) return;  // closed here: nobody reads the list any more
  {
    std::lock_guard lock(lingering_mutex_);
    lingering_.push_back(std::move(socket));
  }
  wake_loop();
}

}  // namespace tavrelo::lan_transfer
