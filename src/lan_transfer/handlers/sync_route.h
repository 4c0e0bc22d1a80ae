#pragma once

#include <string>
#include <string_view>

#include "lan_transfer/sync/sync_records.h"
#include "utils/result.h"

namespace tavrelo::lan_transfer {

inline constexpr std::string_view kSyncErrorPrefix = "P2P Sync Error: ";

// Checks the sender against the trusted peers, opens the message with the key agreed with it,
// takes its sequence number (a message seen before, or older than the last one taken from that
// sender, is refused) and merges it. The error texts name the first check that failed.
Status process_sync_payload(const EncryptedSyncPayload& envelope);

// The reply to POST "/p2p/sync": 200 "Synced"; 400 "Invalid payload" for a body that is not an
// envelope; 400 "Sync Failed" (the reason only in the log) for anything else.
std::string receive_sync_payload(std::string_view body);

}  // namespace tavrelo::lan_transfer
