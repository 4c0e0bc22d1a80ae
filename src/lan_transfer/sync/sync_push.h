#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "lan_transfer/sync/sync_records.h"
#include "utils/result.h"

// Sends this device's sync-enabled groups and their snippets, sealed for one peer's public key,
// to that peer's "/p2p/sync" route. One way: only the peer's status comes back.
namespace tavrelo::lan_transfer {

inline constexpr std::string_view kPushFailedPrefix = "P2P push failed: ";
inline constexpr std::string_view kPeerRejectedPrefix = "Peer rejected sync: ";

struct PushTarget {
  std::string peer_ip;
  std::uint16_t peer_port = 0;
  std::string peer_public_key;
};

// The groups whose `sync_enabled` is 1, in the database's order, and their snippets; rows with a
// NULL where text is required are left out.
Result<SyncMessage> read_synced_library();

// The envelope for a peer: the message sealed under the key agreed with its public key.
Result<EncryptedSyncPayload> seal_sync_message(const SyncMessage& message, std::string_view peer_public_key);

// The address a push connects to: only a paired device (its key in the trusted peers) at an IPv4
// address of this machine or a private network, since the token travels in clear. Fails with the clipboard
// exchange's private-network text, or "Peer not trusted".
Result<std::string> checked_push_address(const PushTarget& target);

// Checks the target, reads, seals and posts. Fails with the target's, the database's, the
// identity's and the cipher's texts, the HTTP client's error, or "Peer rejected sync: 401
// Unauthorized" for a status outside 200..299.
Status push_sync_to_peer(const PushTarget& target,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Starts the push on the process runtime and returns at once; a failure becomes one ERROR line
// "P2P push failed: …".
void spawn_sync_push(PushTarget target);

}  // namespace tavrelo::lan_transfer
