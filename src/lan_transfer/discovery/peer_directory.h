#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/service_discovery.h"

// The devices found on the local network, by name and public key: any device may announce any
// name, so a name announced with another key than before is a new entry marked as such, never a
// silent replacement of the device known by that name. Entries leave only through removal events of
// their name or a stop of discovery.
namespace tavrelo::lan_transfer {

inline constexpr std::string_view kDiscoveryLogTarget = "tavrelo_lib::lan_transfer::discovery";

struct PeerInfo {
  std::string instance_name;
  std::string ip;
  std::uint16_t port = 0;
  std::optional<std::string> public_key;  // none without a "pubkey" property
  // The key's short fingerprint (public_key_fingerprint), to compare with the one the device shows;
  // none for a key that is not one.
  std::optional<std::string> fingerprint;
  // The name was first announced in this run with another key: another device may pose as it.
  bool key_changed = false;

  bool operator==(const PeerInfo&) const = default;
};

// The first address (IPv6 link-local ones with a scope skipped) that lies in a subnet of one of
// this machine's interfaces of its family.
std::optional<platform::IpAddress> choose_peer_address(
    const std::vector<platform::IpAddress>& offered,
    const std::vector<platform::InterfaceAddress>& interfaces);

// `full_name` without `suffix` at its end, then without trailing dots.
std::string instance_name_of(std::string_view full_name, std::string_view suffix);

inline constexpr std::size_t kRememberedNames = 1024;

class PeerDirectory {
 public:
  // A resolution is kept when one of its addresses is reachable through `interfaces`; a removal
  // drops the entries of its name. Both are logged, and so is a name that changed its key; other
  // events are ignored.
  void on_event(const platform::BrowseEvent& event,
                const std::vector<platform::InterfaceAddress>& interfaces);
  std::vector<PeerInfo> list() const;
  // Empties the list unless someone holds it at this moment.
  void clear_if_free();

 private:
  mutable std::shared_mutex mutex_;
  // By name, a line feed and the key (empty for a device announcing none).
  std::map<std::string, PeerInfo> peers_;
  // The key each name was first announced with, kept across removals (at most kRememberedNames).
  std::map<std::string, std::optional<std::string>> keys_by_name_;
};

}  // namespace tavrelo::lan_transfer
