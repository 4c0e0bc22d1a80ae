#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lan_transfer/discovery/peer_directory.h"
#include "platform/service_discovery.h"
#include "utils/result.h"

// Advertising this device as "_localtransfer._tcp.local." with its public key, and browsing for
// the user's other devices. Discovery only informs: a found device is not trusted until paired.
namespace tavrelo::lan_transfer {

inline constexpr std::string_view kLanServiceType = "_localtransfer._tcp.local.";
inline constexpr std::uint16_t kAdvertisedPort = 14200;
// Without `device_name`, followed by "-" and the first 8 digits of the key's fingerprint.
inline constexpr std::string_view kDefaultDeviceName = "TavreloDevice";
inline constexpr std::string_view kNoServiceDiscovery = "Service discovery is not available";

// The multicast-DNS backend the program runs with; none until start-up installs one.
void set_service_discovery(std::shared_ptr<platform::ServiceDiscovery> backend);

// Loads or creates the identity and answers its public key text. While `sync_lan_enabled` is
// "true" it also advertises this device and starts browsing, once per start; otherwise it
// withdraws an advertisement made earlier.
Result<std::string> register_lan_service();

// Stops browsing, withdraws the advertisement and empties the list; the failures joined by "; ".
Status stop_lan_discovery();

std::vector<PeerInfo> discovered_lan_peers();

// Back to the start state (nothing advertised, an empty list); tests run many starts.
void reset_lan_discovery();

}  // namespace tavrelo::lan_transfer
