#include "snippet_engine/inspect/fetch/blocked_address.h"

#include <arpa/inet.h>

#include <string>

namespace tavrelo::inspect {

namespace {

struct Ipv4Range {
  std::uint32_t network;
  int prefix;
};

constexpr std::uint32_t ipv4(int a, int b, int c, int d) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(b) << 16) |
         (static_cast<std::uint32_t>(c) << 8) | static_cast<std::uint32_t>(d);
}

constexpr Ipv4Range kBlockedIpv4[] = {
    {ipv4(0, 0, 0, 0), 8},        {ipv4(10, 0, 0, 0), 8},      {ipv4(100, 64, 0, 0), 10},
    {ipv4(127, 0, 0, 0), 8},      {ipv4(169, 254, 0, 0), 16},  {ipv4(172, 16, 0, 0), 12},
    {ipv4(192, 0, 0, 0), 24},     {ipv4(192, 0, 2, 0), 24},    {ipv4(192, 168, 0, 0), 16},
    {ipv4(198, 18, 0, 0), 15},    {ipv4(198, 51, 100, 0), 24}, {ipv4(203, 0, 113, 0), 24},
    {ipv4(224, 0, 0, 0), 4},      {ipv4(255, 255, 255, 255), 32},
};

bool in_range(std::uint32_t address, const Ipv4Range& range) {
  const std::uint32_t mask = range.prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - range.prefix);
  return (address & mask) == range.network;
}

using Ipv6 = std::array<std::uint8_t, 16>;

bool has_prefix(const Ipv6& address, std::initializer_list<std::uint8_t> bytes) {
  std::size_t i = 0;
  for (std::uint8_t byte : bytes)
    if (address[i++] != byte) return false;
  return true;
}

bool all_zero(const Ipv6& address, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (address[i] != 0) return false;
  return true;
}

std::uint32_t last_four_bytes(const Ipv6& address) {
  return ipv4(address[12], address[13], address[14], address[15]);
}

}  // namespace

bool is_blocked_ipv4(std::uint32_t address) {
  for (const auto& range : kBlockedIpv4)
    if (in_range(address, range)) return true;
  return false;
}

bool is_blocked_ipv6(const Ipv6& address) {
  // ::/96 holds :: and ::1 (0.0.0.0 and 0.0.0.1, both blocked) and the IPv4-compatible forms;
  // ::ffff:0:0/96 the IPv4-mapped ones.
  if (all_zero(address, 0, 12)) return is_blocked_ipv4(last_four_bytes(address));
  if (all_zero(address, 0, 10) && address[10] == 0xff && address[11] == 0xff)
    return is_blocked_ipv4(last_four_bytes(address));
  // NAT64: the well-known prefix carries an IPv4 address; the local-use prefix is never public.
  if (has_prefix(address, {0x00, 0x64, 0xff, 0x9b}) && all_zero(address, 4, 12))
    return is_blocked_ipv4(last_four_bytes(address));
  if (has_prefix(address, {0x00, 0x64, 0xff, 0x9b, 0x00, 0x01})) return true;
  const std::uint8_t first = address[0];
  const std::uint8_t second = address[1];
  if ((first & 0xfe) == 0xfc) return true;                       // fc00::/7 unique local
  if (first == 0xfe && (second & 0xc0) == 0x80) return true;     // fe80::/10 link-local
  if (first == 0xfe && (second & 0xc0) == 0xc0) return true;     // fec0::/10 site-local
  return first == 0xff;                                          // ff00::/8 multicast
}

bool is_blocked_ip(std::string_view address) {
  const std::string text(address);
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return is_blocked_ipv4(ntohl(v4.s_addr));
  Ipv6 v6{};
  if (inet_pton(AF_INET6, text.c_str(), v6.data()) == 1) return is_blocked_ipv6(v6);
  return true;
}

}  // namespace tavrelo::inspect
