#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

// The devices whose sync pushes this device accepts, known by their public key text. Keys and
// names are stored exactly as given: a key that differs in case, padding or surrounding spaces is
// another peer.
namespace tavrelo::lan_transfer {

struct TrustedPeer {
  std::string public_key;
  std::string name;
  std::optional<std::string> ip;
  std::optional<std::string> last_seen;
  std::string added_at;

  bool operator==(const TrustedPeer&) const = default;
};

inline constexpr std::string_view kPeerNotTrusted = "Peer not trusted";

// Adds the peer, or renames a known key (its `added_at` kept; `ip` and `last_seen` replaced).
Status add_trusted_peer(std::string_view public_key, std::string_view name,
                        const std::optional<std::string>& ip);
// Succeeds whether or not the key was known.
Status remove_trusted_peer(std::string_view public_key);
// In the database's order; unreadable rows are left out.
Result<std::vector<TrustedPeer>> list_trusted_peers();
// "Peer not trusted" unless the key is stored exactly so.
Status require_trusted_peer(std::string_view public_key);

}  // namespace tavrelo::lan_transfer
