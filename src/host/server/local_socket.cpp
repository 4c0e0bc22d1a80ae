#include "host/server/local_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace tavrelo::host::local_socket {

namespace {

Error system_error(std::string_view what) {
  return Error(std::string(what) + ": " + std::strerror(errno));
}

Result<sockaddr_un> address_of(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.size() >= sizeof(address.sun_path)) return Error("Socket path is too long: " + text);
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

Result<UniqueFd> new_socket() {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return system_error("Cannot create a local socket");
  return fd;
}

}  // namespace

Result<UniqueFd> listen_at(const std::filesystem::path& path) {
  TAVRELO_ASSIGN_OR_RETURN(sockaddr_un address, address_of(path));
  TAVRELO_ASSIGN_OR_RETURN(UniqueFd fd, new_socket());
  ::unlink(path.c_str());
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    return system_error("Cannot bind the local socket");
  }
  // The peer check on every connection covers the moment before the mode is narrowed.
  if (::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0) return system_error("Cannot restrict the local socket");
  if (::listen(fd.get(), 8) != 0) return system_error("Cannot listen on the local socket");
  return fd;
}

Result<UniqueFd> connect_to(const std::filesystem::path& path) {
  TAVRELO_ASSIGN_OR_RETURN(sockaddr_un address, address_of(path));
  TAVRELO_ASSIGN_OR_RETURN(UniqueFd fd, new_socket());
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    return system_error("Cannot connect to the running instance");
  }
  return fd;
}

bool peer_is_same_user(int fd) {
  ucred credentials{};
  socklen_t length = sizeof(credentials);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == ::getuid();
}

Status send_all_and_finish(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EINTR) continue;
      return system_error("Cannot write to the local socket");
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  ::shutdown(fd, SHUT_WR);
  return {};
}

Result<std::string> receive_all(int fd, std::size_t limit, std::chrono::milliseconds timeout) {
  std::string data;
  char buffer[4096];
  for (;;) {
    pollfd waiting{fd, POLLIN, 0};
    int ready = ::poll(&waiting, 1, static_cast<int>(timeout.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return system_error("Cannot wait on the local socket");
    if (ready == 0) return Error("The other instance stopped answering");
    ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return system_error("Cannot read the local socket");
    if (got == 0) return data;
    if (data.size() + static_cast<std::size_t>(got) > limit) return Error("The other instance sent too much");
    data.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace tavrelo::host::local_socket
