#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"
#include "utils/unique_fd.h"

// Binding the LAN server: the first free port of ten, on the address the preferences give.
namespace tavrelo::lan_transfer {

inline constexpr std::uint16_t kDefaultSyncPort = 3030;
inline constexpr std::string_view kDefaultBindAddress = "0.0.0.0";
inline constexpr int kPortsTried = 10;
inline constexpr int kListenBacklog = 128;

struct BoundListener {
  UniqueFd socket;     // listening, non-blocking
  std::uint16_t port;  // the port actually bound
};

// `sync_lan_port`: a decimal number from 0 to 65535, optionally preceded by "+"; else 3030.
std::uint16_t first_sync_port(const std::optional<std::string>& stored);
// `sync_lan_bind`: missing or empty means "0.0.0.0".
std::string sync_bind_address(const std::optional<std::string>& stored);

// Tries `first_port` and the nine above it (never past 65535) on `bind_address`; a bind address
// holding ":" is taken whole, as "host:port" or "[v6]:port", and tried once. Fails with the last
// error's text.
Result<BoundListener> bind_sync_port(std::uint16_t first_port, std::string_view bind_address);

}  // namespace tavrelo::lan_transfer
