#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

// The recent text the user copied or typed, as the recommendation analysis reads it.
namespace tavrelo::clipboard::recommendations {

inline constexpr auto kLookBack = std::chrono::days(7);
inline constexpr int kMaxAnalysedRows = 2000;

// One history entry as stored: the embedding still in its blob form, so that decoding happens
// after the connection's lock is released.
struct StoredRow {
  std::int64_t id = 0;
  std::string content;
  std::vector<std::uint8_t> embedding_blob;  // empty: no embedding
  std::int64_t use_count = 0;
};

struct AnalysisRow {
  std::int64_t id = 0;
  std::string content;
  std::vector<float> embedding;  // empty: no embedding
  std::int64_t use_count = 0;
};

// "Text" and "Typed" entries created after `since` (RFC 3339 text), newest first, at most
// kMaxAnalysedRows. The caller holds the connection's lock.
Result<std::vector<StoredRow>> read_recent_rows(database::Connection& connection, std::string_view since);

// Decodes each blob by the embedding store's rule; a blob that decodes to nothing is no embedding.
std::vector<AnalysisRow> decode_rows(std::vector<StoredRow> rows);

// The lower bound of the look-back window for a pass run at `now`.
std::string look_back_start(Clock::WallTime now);

}  // namespace tavrelo::clipboard::recommendations
