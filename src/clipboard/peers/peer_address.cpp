#include "clipboard/peers/peer_address.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>

#include "clipboard/links/web_url.h"

namespace tavrelo::clipboard {

namespace {

bool is_private_ipv4(const std::array<std::uint8_t, 4>& a) {
  return a[0] == 127 || a[0] == 10 || (a[0] == 172 && (a[1] & 0xF0) == 16) || (a[0] == 192 && a[1] == 168) ||
         (a[0] == 169 && a[1] == 254);
}

bool is_private_ipv6(const std::array<std::uint8_t, 16>& a) {
  constexpr std::array<std::uint8_t, 16> kLoopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const bool unique_local = (a[0] & 0xFE) == 0xFC;
  const bool link_local = a[0] == 0xFE && (a[1] & 0xC0) == 0x80;
  return a == kLoopback || unique_local || link_local;
}

}  // namespace

std::optional<std::string> private_peer_ip(std::string_view peer_url) {
  const auto url = parse_web_url(peer_url);
  if (!url || (url->scheme != "http" && url->scheme != "https") || !url->host) return std::nullopt;
  // The parser has already written any IPv4 form ("0x7f.1", "2130706433") as dotted decimal.
  const std::string& host = *url->host;
  if (host == "localhost") return std::string("127.0.0.1");
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    const std::string bare = host.substr(1, host.size() - 2);
    std::array<std::uint8_t, 16> bytes{};
    if (inet_pton(AF_INET6, bare.c_str(), bytes.data()) == 1 && is_private_ipv6(bytes)) return bare;
    return std::nullopt;
  }
  std::array<std::uint8_t, 4> bytes{};
  if (inet_pton(AF_INET, host.c_str(), bytes.data()) == 1 && is_private_ipv4(bytes)) return host;
  return std::nullopt;
}

}  // namespace tavrelo::clipboard
