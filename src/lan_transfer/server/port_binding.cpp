#include "lan_transfer/server/port_binding.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "lan_transfer/handlers/request_head.h"

namespace tavrelo::lan_transfer {

namespace {

struct AddressListFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

std::string os_error(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

struct HostAndPort {
  std::string host;
  std::string port;
};

// "host:port" or "[v6]:port".
std::optional<HostAndPort> split_address(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon + 1 == text.size()) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  else if (host.find(':') != std::string_view::npos)
    return std::nullopt;
  if (!parse_unsigned_decimal(text.substr(colon + 1)) ||
      *parse_unsigned_decimal(text.substr(colon + 1)) > 65535)
    return std::nullopt;
  return HostAndPort{std::string(host), std::string(text.substr(colon + 1))};
}

Result<BoundListener> bind_first_address(const HostAndPort& address) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (const int status = getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found); status != 0)
    return Error(gai_strerror(status));
  const std::unique_ptr<addrinfo, AddressListFree> list(found);
  std::string last_error = "could not resolve to any addresses";
  for (const addrinfo* candidate = found; candidate; candidate = candidate->ai_next) {
    if (candidate->ai_family != AF_INET && candidate->ai_family != AF_INET6) continue;
    UniqueFd socket(::socket(candidate->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.valid()) {
      last_error = os_error(errno);
      continue;
    }
    const int reuse = 1;
    setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (::bind(socket.get(), candidate->ai_addr, candidate->ai_addrlen) != 0 ||
        ::listen(socket.get(), kListenBacklog) != 0) {
      last_error = os_error(errno);
      continue;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(socket.get(), reinterpret_cast<sockaddr*>(&bound), &length);
    const std::uint16_t port = bound.ss_family == AF_INET6
                                   ? ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port)
                                   : ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
    return BoundListener{std::move(socket), port};
  }
  return Error(last_error);
}

}  // namespace

std::uint16_t first_sync_port(const std::optional<std::string>& stored) {
  if (!stored) return kDefaultSyncPort;
  const auto port = parse_unsigned_decimal(*stored);
  return port && *port <= 65535 ? static_cast<std::uint16_t>(*port) : kDefaultSyncPort;
}

std::string sync_bind_address(const std::optional<std::string>& stored) {
  return stored && !stored->empty() ? *stored : std::string(kDefaultBindAddress);
}

Result<BoundListener> bind_sync_port(std::uint16_t first_port, std::string_view bind_address) {
  if (bind_address.find(':') != std::string_view::npos) {
    const auto whole = split_address(bind_address);
    if (!whole) return Error("invalid socket address");
    return bind_first_address(*whole);
  }
  Error last_error("no port tried");
  for (int port = first_port; port < first_port + kPortsTried && port <= 65535; ++port) {
    auto bound = bind_first_address({std::string(bind_address), std::to_string(port)});
    if (bound.ok()) return bound;
    last_error = bound.error();
  }
  return last_error;
}

}  // namespace tavrelo::lan_transfer
