#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "clipboard/history/history_entry.h"

namespace tavrelo::clipboard {

// Entry id → cosine similarity of its stored embedding to the search text, for one search.
using SemanticScores = std::unordered_map<std::int64_t, float>;

// floor(value / 0.05) in single precision, saturated to 32 bits; NaN gives 0.
std::int32_t relevance_bucket(float value);

// How one candidate sorts: favourites by pin position; the rest by relevance bucket, then newest.
struct SearchRank {
  bool is_favorite = false;
  std::int64_t pinned_order = 0;
  std::int32_t bucket = 0;
  std::string_view created_at;
};

// The rank of a non-favourite: its similarity (0 without one) plus 0.1 when its lower-cased
// content contains `lowered_search`, bucketed.
SearchRank search_rank(const ClipboardEntry& entry, const SemanticScores& scores,
                       std::string_view lowered_search);

// Whether `a` comes before `b` in a search result.
bool ranks_before(const SearchRank& a, const SearchRank& b);

// The candidates stably sorted by rank (ties keep their query order).
std::vector<ClipboardEntry> rank_search_results(std::vector<ClipboardEntry> candidates,
                                                const SemanticScores& scores, std::string_view search);

// Positions [offset, offset + limit) of `ranked`; empty when offset is past the end. A negative
// limit takes the rest.
std::vector<ClipboardEntry> page_slice(std::vector<ClipboardEntry> ranked, std::int64_t offset,
                                       std::int64_t limit);

}  // namespace tavrelo::clipboard
