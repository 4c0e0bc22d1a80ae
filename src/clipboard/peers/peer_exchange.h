#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "clipboard/peers/peer_address.h"
#include "utils/result.h"

// Sending one history entry to another of the user's devices and taking in that device's recent
// entries, through the "/clipboard" route of its LAN server: plain HTTP guarded by a shared token.
namespace tavrelo::clipboard {

inline constexpr std::string_view kPeerUrlPreference = "sync_lan_peer_url";
inline constexpr std::string_view kLanTokenPreference = "sync_lan_token";
inline constexpr std::string_view kDeviceIdPreference = "device_id";
inline constexpr std::string_view kUnknownDeviceId = "tavrelo-unknown";
inline constexpr std::string_view kPeerTokenHeader = "X-Tavrelo-Token";

inline constexpr std::string_view kNoPeerUrl = "No peer URL configured (sync_lan_peer_url)";
inline constexpr std::string_view kNoLanToken = "No LAN token configured (sync_lan_token)";

// Only entries among this many of the history's default order can be pushed.
inline constexpr std::int64_t kPushableEntries = 1000;
// A peer serves its 20 newest entries and takes in entries of at most 4 MiB each; an answer of
// more entries, or larger than twenty such entries, is refused whole.
inline constexpr std::size_t kMaxPullRecords = 20;
inline constexpr std::size_t kMaxPullBodyBytes = kMaxPullRecords * std::size_t{4 * 1024 * 1024};

struct PeerExchangeLimits {
  std::chrono::milliseconds push_timeout{5'000};
  std::chrono::milliseconds pull_timeout{8'000};
  std::size_t max_pull_body_bytes = kMaxPullBodyBytes;
};

// "{peer}/clipboard" with every trailing "/" of the peer address removed.
std::string peer_clipboard_url(std::string_view peer_url);

// "Entry {id} is protected and is not sent to a peer": the route travels in clear, so a
// protected secret never leaves this device.
std::string protected_entry_refusal(std::int64_t entry_id);

// Both send the token only to a peer on this machine or a private network (the configuration
// fails with kPeerNotOnThePrivateNetwork otherwise), connecting to the address checked.
//
// POSTs the entry as one record. Fails with the configuration texts, "Entry {id} not found",
// the refusal above, "Network error: …" or "Peer returned {code} {reason}". Redirects are not
// followed: the token would travel with them.
Status push_clipboard_to_peer(std::int64_t entry_id, const PeerExchangeLimits& limits = {});

// GETs the peer's entries and stores each through the history's one writer (a known content
// bumps its entry, a secret is protected); answers how many were stored. A body that is not an
// array of records, holds more than kMaxPullRecords of them or is larger than the limit stores
// nothing.
Result<std::int64_t> pull_clipboard_from_peer(const PeerExchangeLimits& limits = {});

}  // namespace tavrelo::clipboard
