#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrelo::inspect {

// Addresses an inspect fetch must never reach: the machine itself, private and shared
// networks, link- and site-local, documentation, benchmarking, multicast and broadcast ranges.
// IPv6 forms that carry an IPv4 address (mapped, compatible, NAT64) are judged by that address.
bool is_blocked_ipv4(std::uint32_t address);  // host byte order
bool is_blocked_ipv6(const std::array<std::uint8_t, 16>& address);
// A textual IPv4 or IPv6 address; text that is neither counts as blocked.
bool is_blocked_ip(std::string_view address);

}  // namespace tavrelo::inspect
