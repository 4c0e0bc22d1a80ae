#include "clipboard/history/search_ranking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "clipboard/history/text_case.h"

namespace tavrelo::clipboard {

namespace {

constexpr float kBucketWidth = 0.05f;
constexpr float kTextMatchBonus = 0.1f;

}  // namespace

std::int32_t relevance_bucket(float value) {
  const float bucket = std::floor(value / kBucketWidth);
  if (std::isnan(bucket)) return 0;
  if (bucket >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (bucket <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(bucket);
}

SearchRank search_rank(const ClipboardEntry& entry, const SemanticScores& scores,
                       std::string_view lowered_search) {
  SearchRank rank{entry.is_favorite, entry.pinned_order, 0, entry.created_at};
  if (entry.is_favorite) return rank;
  const auto score = scores.find(entry.id);
  float value = score == scores.end() ? 0.0f : score->second;
  if (unicode_lower(entry.content).find(lowered_search) != std::string::npos) value += kTextMatchBonus;
  rank.bucket = relevance_bucket(value);
  return rank;
}

bool ranks_before(const SearchRank& a, const SearchRank& b) {
  if (a.is_favorite != b.is_favorite) return a.is_favorite;
  if (a.is_favorite) return a.pinned_order < b.pinned_order;
  if (a.bucket != b.bucket) return a.bucket > b.bucket;
  return a.created_at > b.created_at;
}

std::vector<ClipboardEntry> rank_search_results(std::vector<ClipboardEntry> candidates,
                                                const SemanticScores& scores, std::string_view search) {
  const std::string lowered_search = unicode_lower(search);
  std::vector<SearchRank> ranks;
  ranks.reserve(candidates.size());
  for (const auto& entry : candidates) ranks.push_back(search_rank(entry, scores, lowered_search));

  std::vector<std::size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return ranks_before(ranks[a], ranks[b]); });

  std::vector<ClipboardEntry> ranked;
  ranked.reserve(candidates.size());
  for (std::size_t index : order) ranked.push_back(std::move(candidates[index]));
  return ranked;
}

std::vector<ClipboardEntry> page_slice(std::vector<ClipboardEntry> ranked, std::int64_t offset,
                                       std::int64_t limit) {
  const auto size = static_cast<std::int64_t>(ranked.size());
  if (offset < 0) offset = 0;
  if (offset >= size) return {};
  const std::int64_t end = limit < 0 ? size : std::min(size, offset + std::min(limit, size));
  return {std::make_move_iterator(ranked.begin() + offset), std::make_move_iterator(ranked.begin() + end)};
}

}  // namespace tavrelo::clipboard
