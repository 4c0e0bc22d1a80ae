#pragma once

#include <cstddef>
#include <string_view>

#include "lan_transfer/sync/sync_records.h"
#include "utils/result.h"

// Stores a message from a trusted device: each group and snippet replaces or creates the local
// row of its uuid only when its logical clock is greater than the local one, and only within the
// groups shared between the devices (those this device syncs, and those a peer brought, which are
// synced from then on): snippets only into such groups that exist here, never over a snippet of
// another group. One transaction: all of it is stored, or nothing.
namespace tavrelo::lan_transfer {

inline constexpr std::string_view kSyncLogTarget = "tavrelo_lib::lan_transfer::sync";

// Local clocks and groups are read in chunks of this many uuids, one statement per chunk.
inline constexpr std::size_t kMergeChunkSize = 999;

struct MergeOutcome {
  std::size_t groups_written = 0;
  std::size_t snippets_written = 0;
  // Snippets whose text would run a script or fetch a page on this device.
  std::size_t snippets_refused = 0;
  // Groups and snippets in, or aimed at, a group that is not shared (snippets without a group too).
  std::size_t records_outside_shared_groups = 0;
};

// Fails with "Database not initialized" or the database's error text, leaving the tables as they
// were. When rows were written, the snippet and group caches are cleared and the pages told.
Result<MergeOutcome> merge_sync_message(const SyncMessage& message);

}  // namespace tavrelo::lan_transfer
