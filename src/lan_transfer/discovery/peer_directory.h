#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/service_discovery.h"

// The devices found on the local network, by instance name; a later resolution of a name
// replaces the earlier one. Entries leave only through removal events or a stop of discovery.
namespace tavrelo::lan_transfer {

inline constexpr std::string_view kDiscoveryLogTarget = "tavrelo_lib::lan_transfer::discovery";

struct PeerInfo {
  std::string instance_name;
  std::string ip;
  std::uint16_t port = 0;
  std::optional<std::string> public_key;  // none without a "pubkey" property

  bool operator==(const PeerInfo&) const = default;
};

// The first address (IPv6 link-local ones with a scope skipped) that lies in a subnet of one of
// this machine's interfaces of its family.
std::optional<platform::IpAddress> choose_peer_address(
    const std::vector<platform::IpAddress>& offered,
    const std::vector<platform::InterfaceAddress>& interfaces);

// `full_name` without `suffix` at its end, then without trailing dots.
std::string instance_name_of(std::string_view full_name, std::string_view suffix);

class PeerDirectory {
 public:
  // A resolution is kept when one of its addresses is reachable through `interfaces`; a removal
  // drops its entry. Both are logged; other events are ignored.
  void on_event(const platform::BrowseEvent& event,
                const std::vector<platform::InterfaceAddress>& interfaces);
  std::vector<PeerInfo> list() const;
  // Empties the list unless someone holds it at this moment.
  void clear_if_free();

 private:
  mutable std::shared_mutex mutex_;
  std::map<std::string, PeerInfo> peers_;
};

}  // namespace tavrelo::lan_transfer
