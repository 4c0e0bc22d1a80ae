#pragma once

#include <cstdint>
#include <string_view>

#include "utils/result.h"

// The sequence numbers that make every sync message usable once. A sender numbers its messages
// with the time in milliseconds, raised past the last number it gave so that two in the same
// millisecond, or a clock set back while it runs, still grow; a receiver keeps, per sender key,
// the greatest number it accepted.
namespace tavrelo::lan_transfer {

inline constexpr std::string_view kSyncSequenceMissing = "Sync message carries no sequence number";
inline constexpr std::string_view kSyncSequenceReplayed = "Sync message replayed or out of order";

std::int64_t next_sync_sequence();

// Records `sequence` as the sender's latest; "Sync message replayed or out of order" when it is not
// greater than the one recorded. Atomic under the shared connection's lock, so that one message
// delivered twice at once is taken once.
Status claim_sync_sequence(std::string_view sender_public_key, std::int64_t sequence);

}  // namespace tavrelo::lan_transfer
