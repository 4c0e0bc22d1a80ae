#include "lan_transfer/server/lan_server.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unordered_map>

#include "lan_transfer/handlers/lan_routes.h"

namespace tavrelo::lan_transfer {

namespace {

using SteadyClock = std::chrono::steady_clock;

// An answered connection stays open this long at most for its peer to read the reply and close.
constexpr std::chrono::milliseconds kLingerLimit{2'000};
constexpr std::size_t kReadChunk = 8192;
// After an accept the system refused (no descriptor or memory left), and while every connection
// place is taken, the listener rests this long before the next try.
constexpr std::chrono::milliseconds kAcceptPause{100};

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

// A quarter of the process's descriptors at most: the rest stay for the page server and the
// program's files.
ConnectionLimits within_descriptor_limit(ConnectionLimits limits) {
  rlimit descriptors{};
  if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY)
    limits.total = std::max<std::size_t>(1, std::min<std::size_t>(limits.total, descriptors.rlim_cur / 4));
  return limits;
}

UniqueFd open_spare_descriptor() {
  return UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
}

}  // namespace

struct LanServer::Connection {
  enum class Phase { Head, Body, Lingering };

  UniqueFd socket;
  std::unique_ptr<ConnectionCounter::Ticket> ticket;  // after the socket: freed once it is closed
  SteadyClock::time_point deadline;
  Phase phase = Phase::Head;
  RequestHeadParser head;
  ReceivedRequest request;
  std::size_t body_wanted = 0;

  Connection(UniqueFd s, std::unique_ptr<ConnectionCounter::Ticket> t, SteadyClock::time_point d,
             HeadLimits limits)
      : socket(std::move(s)), ticket(std::move(t)), deadline(d), head(limits) {}
  ~Connection() { socket.reset(); }
};

// The reading thread's state: the connections still being read, or lingering after their reply.
class LanServer::Loop {
 public:
  explicit Loop(LanServer& server)
      : server_(server),
        epoll_(server.epoll_),
        spare_(server.spare_),
        token_failures_(server.settings_.token_failures) {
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
    auto earliest = accepting_ ? SteadyClock::time_point::max() : accept_again_at_;
    for (const auto& [fd, connection] : connections_) earliest = std::min(earliest, connection->deadline);
    if (earliest == SteadyClock::time_point::max()) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(earliest - SteadyClock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count() + 1, 0, 60'000));
  }

  // The listener leaves the watch list for a while; the backlog keeps what arrives meanwhile.
  void pause_accepting() {
    if (accepting_) unwatch(server_.listener_.get());
    accepting_ = false;
    accept_again_at_ = SteadyClock::now() + kAcceptPause;
  }

  void resume_accepting_when_due() {
    if (accepting_ || SteadyClock::now() < accept_again_at_) return;
    if (!spare_.valid()) spare_ = open_spare_descriptor();
    accepting_ = true;
    watch(server_.listener_.get());  // level-triggered: a waiting connection wakes the loop at once
  }

  // Out of descriptors: the spare one makes room to take the first waiting connection off the
  // backlog and close it, so that its peer learns at once instead of waiting for a reply.
  void shed_one_waiting_connection() {
    spare_.reset();
    const UniqueFd shed(accept4(server_.listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    spare_ = open_spare_descriptor();
  }

  void accept_all() {
    while (accepting_) {
      if (server_.counter_.full()) return pause_accepting();
      sockaddr_storage peer{};
      socklen_t length = sizeof peer;
      UniqueFd socket(accept4(server_.listener_.get(), reinterpret_cast<sockaddr*>(&peer), &length,
                              SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (!socket.valid()) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // A connection that went away before it was taken: the next one is taken at once.
        if (errno == ECONNABORTED || errno == EINTR || errno == EPROTO) continue;
        if (errno == EMFILE || errno == ENFILE) shed_one_waiting_connection();
        return pause_accepting();
      }
      if (peer.ss_family != AF_INET && peer.ss_family != AF_INET6) continue;
      auto ticket = server_.counter_.admit(peer_address_key(peer));
      if (!ticket) continue;  // this address holds its share already: closed unanswered
      const auto now = SteadyClock::now();
      if (!lan_sync_enabled()) {
        send_all(socket.get(), sync_disabled_reply());
        add(std::make_shared<Connection>(std::move(socket), std::move(ticket), now + kLingerLimit,
                                         server_.settings_.head_limits),
            Connection::Phase::Lingering);
        continue;
      }
      add(std::make_shared<Connection>(std::move(socket), std::move(ticket),
                                       now + server_.settings_.read_deadline, server_.settings_.head_limits),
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
    std::vector<std::shared_ptr<Connection>> answered;
    {
      std::lock_guard lock(server_.lingering_mutex_);
      answered.swap(server_.lingering_);
    }
    for (auto& connection : answered) {
      set_non_blocking(connection->socket.get());
      connection->deadline = SteadyClock::now() + kLingerLimit;
      add(std::move(connection), Connection::Phase::Lingering);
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
        if (auto refusal = refuse_by_token(connection)) {
          send_all(connection.socket.get(), *refusal);
          ::shutdown(connection.socket.get(), SHUT_WR);
          connection.phase = Connection::Phase::Lingering;
          connection.deadline = SteadyClock::now() + kLingerLimit;
          return at_end ? close(connection) : true;
        }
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

  // The refusal for a request whose token is wrong or cannot be checked, or none. An address that
  // sent wrong tokens in a row is refused for a while without its token being looked at.
  std::optional<std::string> refuse_by_token(const Connection& connection) {
    const std::string& address = connection.ticket->address_key();
    const auto now = SteadyClock::now();
    if (token_failures_.locked_out(address, now)) return token_refusal_reply(TokenCheck::Refused);
    const TokenCheck check = check_request_token(connection.request.head);
    if (check == TokenCheck::Accepted) {
      token_failures_.record_success(address);
      return std::nullopt;
    }
    if (check == TokenCheck::Refused) token_failures_.record_failure(address, now);
    return token_refusal_reply(check);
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
    resume_accepting_when_due();
  }

  LanServer& server_;
  const UniqueFd& epoll_;
  UniqueFd& spare_;
  bool accepting_ = true;
  SteadyClock::time_point accept_again_at_;
  TokenFailureLimiter token_failures_;
  std::unordered_map<int, std::shared_ptr<Connection>> connections_;
};

Result<std::unique_ptr<LanServer>> LanServer::bind(const LanServerSettings& settings) {
  TAVRELO_ASSIGN_OR_RETURN(BoundListener listener,
                           bind_sync_port(settings.first_port, settings.bind_address));
  // Every descriptor the loop needs is taken now, so that it can go on once the process has none.
  UniqueFd wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake.valid()) return Error("eventfd failed");
  UniqueFd epoll(epoll_create1(EPOLL_CLOEXEC));
  if (!epoll.valid()) return Error("epoll_create1 failed");
  return std::unique_ptr<LanServer>(
      new LanServer(settings, std::move(listener), std::move(wake), std::move(epoll)));
}

LanServer::LanServer(const LanServerSettings& settings, BoundListener listener, UniqueFd wake, UniqueFd epoll)
    : settings_(settings),
      listener_(std::move(listener.socket)),
      port_(listener.port),
      wake_(std::move(wake)),
      epoll_(std::move(epoll)),
      spare_(open_spare_descriptor()),
      counter_(within_descriptor_limit(settings.connections)),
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
    linger(connection);
  });
}

void LanServer::linger(std::shared_ptr<Connection> connection) {
  if (stopping_.load()) return;  // closed here: nobody reads the list any more
  {
    std::lock_guard lock(lingering_mutex_);
    lingering_.push_back(std::move(connection));
  }
  wake_loop();
}

}  // namespace tavrelo::lan_transfer
