#include "platform/service_discovery.h"

#include <arpa/inet.h>

#include <cstring>

namespace tavrelo::platform {

std::string ip_to_text(const IpAddress& address) {
  char text[INET6_ADDRSTRLEN] = {};
  const int family = address.family == IpAddress::Family::V4 ? AF_INET : AF_INET6;
  if (!inet_ntop(family, address.bytes.data(), text, sizeof text)) return {};
  return text;
}

std::optional<IpAddress> ip_from_text(std::string_view text) {
  const std::string copy(text);
  IpAddress address;
  if (inet_pton(AF_INET, copy.c_str(), address.bytes.data()) == 1) return address;
  address.family = IpAddress::Family::V6;
  if (inet_pton(AF_INET6, copy.c_str(), address.bytes.data()) == 1) return address;
  return std::nullopt;
}

}  // namespace tavrelo::platform
