#include "snippet_engine/inspect/fetch/host_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <memory>

namespace tavrelo::inspect {

namespace {

struct AddrInfoFree {
  void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

std::string address_text(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = {};
  const void* raw = address->sa_family == AF_INET
                        ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr)
                        : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
  return inet_ntop(address->sa_family, raw, text, sizeof text) != nullptr ? std::string(text) : std::string();
}

}  // namespace

Result<std::vector<std::string>> resolve_with_system(const std::string& host, const std::string& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* raw = nullptr;
  if (const int status = getaddrinfo(host.c_str(), port.c_str(), &hints, &raw); status != 0)
    return Error(gai_strerror(status));
  std::unique_ptr<addrinfo, AddrInfoFree> answers(raw);
  std::vector<std::string> addresses;
  for (const addrinfo* entry = answers.get(); entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
    addresses.push_back(address_text(entry->ai_addr));
  }
  return addresses;
}

}  // namespace tavrelo::inspect
