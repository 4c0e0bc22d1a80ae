#include "lan_transfer/discovery/peer_directory.h"

#include <mutex>

#include "lan_transfer/crypto/lan_identity.h"
#include "utils/log.h"

namespace tavrelo::lan_transfer {

namespace {

bool is_scoped_link_local(const platform::IpAddress& address) {
  return address.family == platform::IpAddress::Family::V6 && address.bytes[0] == 0xfe &&
         (address.bytes[1] & 0xc0) == 0x80 && address.scope_id != 0;
}

bool same_subnet(const platform::IpAddress& peer, const platform::InterfaceAddress& local) {
  if (peer.family != local.address.family) return false;
  for (std::size_t i = 0; i < peer.size(); ++i)
    if (((peer.bytes[i] ^ local.address.bytes[i]) & local.netmask.bytes[i]) != 0) return false;
  return true;
}

std::optional<std::string> public_key_property(const platform::BrowseEvent& event) {
  for (const auto& [name, value] : event.properties) {
    if (name.size() != 6) continue;
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "pubkey") return value.value_or("");
  }
  return std::nullopt;
}

}  // namespace

std::optional<platform::IpAddress> choose_peer_address(
    const std::vector<platform::IpAddress>& offered,
    const std::vector<platform::InterfaceAddress>& interfaces) {
  for (const platform::IpAddress& address : offered) {
    if (is_scoped_link_local(address)) continue;
    for (const platform::InterfaceAddress& local : interfaces)
      if (same_subnet(address, local)) return address;
  }
  return std::nullopt;
}

std::string instance_name_of(std::string_view full_name, std::string_view suffix) {
  if (full_name.ends_with(suffix)) full_name.remove_suffix(suffix.size());
  while (full_name.ends_with('.')) full_name.remove_suffix(1);
  return std::string(full_name);
}

void PeerDirectory::on_event(const platform::BrowseEvent& event,
                             const std::vector<platform::InterfaceAddress>& interfaces) {
  using Kind = platform::BrowseEvent::Kind;
  if (event.kind == Kind::ServiceResolved) {
    const auto address = choose_peer_address(event.addresses, interfaces);
    if (!address) return;
    PeerInfo peer{instance_name_of(event.full_name, event.service_type), platform::ip_to_text(*address),
                  event.port, public_key_property(event)};
    if (peer.public_key) peer.fingerprint = public_key_fingerprint(*peer.public_key);
    {
      std::unique_lock lock(mutex_);
      const auto known = keys_by_name_.find(peer.instance_name);
      peer.key_changed = known != keys_by_name_.end() && known->second != peer.public_key;
      if (known == keys_by_name_.end()) {
        if (keys_by_name_.size() >= kRememberedNames) keys_by_name_.clear();
        keys_by_name_.emplace(peer.instance_name, peer.public_key);
      }
      if (peer.key_changed)
        log::warn(kDiscoveryLogTarget, "Tavrelo peer announced another key than before: " + event.full_name);
      const std::string entry = peer.instance_name + '\n' + peer.public_key.value_or("");
      peers_[entry] = std::move(peer);
    }
    log::info(kDiscoveryLogTarget, "Discovered Tavrelo peer: " + event.full_name);
  } else if (event.kind == Kind::ServiceRemoved) {
    {
      std::unique_lock lock(mutex_);
      const std::string name = instance_name_of(event.full_name, event.service_type);
      std::erase_if(peers_, [&](const auto& entry) { return entry.second.instance_name == name; });
    }
    log::info(kDiscoveryLogTarget, "Removed Tavrelo peer: " + event.full_name);
  }
}

std::vector<PeerInfo> PeerDirectory::list() const {
  std::shared_lock lock(mutex_);
  std::vector<PeerInfo> peers;
  peers.reserve(peers_.size());
  for (const auto& [name, peer] : peers_) peers.push_back(peer);
  return peers;
}

void PeerDirectory::clear_if_free() {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (lock.owns_lock()) peers_.clear();
}

}  // namespace tavrelo::lan_transfer
