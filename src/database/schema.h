#pragma once

#include <string_view>

namespace tavrelo::database {

// The schema script, run as one batch on every start: write-ahead-log mode, then every table
// and index with IF NOT EXISTS, so it changes nothing in a database that already has them.
extern const std::string_view kSchemaScript;

// Connection setting for write-ahead-log files: commits no longer wait for the disk, only
// checkpoints do. A crash keeps the file consistent; a power cut may lose the last commits.
inline constexpr std::string_view kWalSynchronousPragma = "PRAGMA synchronous=NORMAL";

// Indices over columns that only the column migrations add, run after them as one batch.
// The background embedding worker looks for the few rows without a vector through partial
// indices, instead of reading every row of the large history tables.
extern const std::string_view kDependentIndexScript;
// An old expansion history that could not gain its vector column goes without this one.
extern const std::string_view kHistoryPendingEmbeddingIndex;

}  // namespace tavrelo::database
