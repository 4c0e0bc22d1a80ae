#include "host/desktop/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "host/server/local_socket.h"
#include "utils/log.h"

namespace tavrelo::host {

namespace {

constexpr std::string_view kSingleInstanceLogTarget = "tavrelo::host::single_instance";
constexpr const char* kLockFileName = "tavrelo.lock";
constexpr const char* kSocketFileName = "tavrelo.sock";
constexpr std::string_view kAcknowledgement = "ok\n";
constexpr std::size_t kMaxLaunchBytes = 1 << 20;
constexpr auto kReadTimeout = std::chrono::milliseconds(2000);
constexpr auto kAnswerTimeout = std::chrono::milliseconds(5000);
// The running instance may hold the lock a moment before it listens.
constexpr auto kForwardDeadline = std::chrono::milliseconds(3000);
constexpr auto kForwardRetryPause = std::chrono::milliseconds(20);

std::string encode(const InstanceLaunch& launch) {
  return Json{{"argv", launch.argv}, {"cwd", launch.cwd}}.dump(-1, ' ', false,
                                                               Json::error_handler_t::replace);
}

std::optional<InstanceLaunch> decode(const std::string& text) {
  Json message = Json::parse(text, nullptr, false);
  if (!message.is_object() || !message.contains("argv") || !message.contains("cwd")) return std::nullopt;
  const Json& argv = message["argv"];
  const Json& cwd = message["cwd"];
  if (!argv.is_array() || !cwd.is_string()) return std::nullopt;
  InstanceLaunch launch;
  for (const Json& argument : argv) {
    if (!argument.is_string()) return std::nullopt;
    launch.argv.push_back(argument.get<std::string>());
  }
  launch.cwd = cwd.get<std::string>();
  return launch;
}

Result<UniqueFd> open_lock_file(const std::filesystem::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.valid())
    return Error("Cannot open the instance lock " + path.string() + ": " + std::strerror(errno));
  return fd;
}

// Whether the exclusive lock was taken; an error other than "held elsewhere" fails.
Result<bool> try_lock(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  return Error(std::string("Cannot lock the instance lock: ") + std::strerror(errno));
}

Status forward_launch(const std::filesystem::path& socket_path, const InstanceLaunch& launch) {
  TAVRELO_ASSIGN_OR_RETURN(UniqueFd connection, local_socket::connect_to(socket_path));
  TAVRELO_TRY(local_socket::send_all_and_finish(connection.get(), encode(launch)));
  TAVRELO_ASSIGN_OR_RETURN(std::string reply,
                           local_socket::receive_all(connection.get(), 64, kAnswerTimeout));
  if (reply != kAcknowledgement) return Error("The running instance refused the launch");
  return {};
}

}  // namespace

Result<std::unique_ptr<PrimaryInstance>> PrimaryInstance::start(UniqueFd lock,
                                                                std::filesystem::path socket_path,
                                                                Handler on_launch) {
  TAVRELO_ASSIGN_OR_RETURN(UniqueFd listener, local_socket::listen_at(socket_path));
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC));
  if (!wake.valid()) return Error(std::string("Cannot create an event descriptor: ") + std::strerror(errno));
  return std::make_unique<PrimaryInstance>(Parts{std::move(lock), std::move(listener), std::move(wake),
                                                 std::move(socket_path), std::move(on_launch)});
}

PrimaryInstance::PrimaryInstance(Parts parts)
    : lock_(std::move(parts.lock)),
      listener_(std::move(parts.listener)),
      wake_(std::move(parts.wake)),
      socket_path_(std::move(parts.socket_path)),
      on_launch_(std::move(parts.on_launch)),
      thread_([this] { serve(); }) {}

PrimaryInstance::~PrimaryInstance() {
  std::uint64_t one = 1;
  if (::write(wake_.get(), &one, sizeof(one)) < 0) {
    log::warn(kSingleInstanceLogTarget, "[SINGLE-INSTANCE] Could not wake the listener");
  }
  thread_.join();
  ::unlink(socket_path_.c_str());
  // The lock is released when `lock_` closes.
}

void PrimaryInstance::serve() {
  for (;;) {
    pollfd waiting[2] = {{listener_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    int ready = ::poll(waiting, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (waiting[1].revents & POLLIN) != 0) return;
    UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (connection.valid()) answer(connection.get());
  }
}

void PrimaryInstance::answer(int connection) {
  if (!local_socket::peer_is_same_user(connection)) {
    log::warn(kSingleInstanceLogTarget, "[SINGLE-INSTANCE] Refused a connection from another user");
    return;
  }
  Result<std::string> message = local_socket::receive_all(connection, kMaxLaunchBytes, kReadTimeout);
  std::optional<InstanceLaunch> launch = message ? decode(*message) : std::nullopt;
  if (!launch) {
    log::warn(kSingleInstanceLogTarget, "[SINGLE-INSTANCE] Ignored a malformed launch message");
    return;
  }
  if (!local_socket::send_all_and_finish(connection, kAcknowledgement)) {
    log::warn(kSingleInstanceLogTarget, "[SINGLE-INSTANCE] Could not acknowledge a launch");
  }
  log::info(kSingleInstanceLogTarget, "[SINGLE-INSTANCE] Another start forwarded " +
                                          std::to_string(launch->argv.size()) + " argument(s)");
  on_launch_(std::move(*launch));
}

Result<InstanceClaim> claim_single_instance(const std::filesystem::path& data_dir,
                                            const InstanceLaunch& launch,
                                            PrimaryInstance::Handler on_launch) {
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  if (ec) return Error("Cannot create the data folder " + data_dir.string() + ": " + ec.message());
  const std::filesystem::path socket_path = data_dir / kSocketFileName;
  TAVRELO_ASSIGN_OR_RETURN(UniqueFd lock, open_lock_file(data_dir / kLockFileName));

  const auto deadline = std::chrono::steady_clock::now() + kForwardDeadline;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool locked, try_lock(lock.get()));
    if (locked) {
      TAVRELO_ASSIGN_OR_RETURN(auto primary,
                               PrimaryInstance::start(std::move(lock), socket_path, std::move(on_launch)));
      return InstanceClaim(std::move(primary));
    }
    Status forwarded = forward_launch(socket_path, launch);
    if (forwarded) return InstanceClaim(ForwardedToPrimary{});
    if (std::chrono::steady_clock::now() >= deadline) return forwarded.error();
    std::this_thread::sleep_for(kForwardRetryPause);
  }
}

}  // namespace tavrelo::host
