#include "core/tokenizer/byte_pair_merger.h"

#include <algorithm>
#include <functional>

namespace tavrelo::tokenizer {

void BytePairMerger::merge(std::string_view piece, std::vector<Rank>& out) {
  if (piece.empty()) return;
  if (const std::optional<Rank> whole = vocabulary_.rank_of(piece)) {
    out.push_back(*whole);
    return;
  }

  const auto size = static_cast<std::uint32_t>(piece.size());
  parts_.resize(size);
  for (std::uint32_t start = 0; start < size; ++start) {
    parts_[start] =
        Part{start + 1, start == 0 ? kNone : start - 1, start + 1 == size ? kNone : start + 1, false};
  }
  heap_.clear();
  for (std::uint32_t start = 0; start + 1 < size; ++start) add_candidate(piece, start);
  std::make_heap(heap_.begin(), heap_.end(), std::greater<>{});

  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<>{});
    const Candidate best = heap_.back();
    heap_.pop_back();
    if (!is_current(best)) continue;

    const std::uint32_t start = best.left();
    Part& left = parts_[start];
    Part& right = parts_[left.next];
    right.merged_away = true;
    left.end = right.end;
    left.next = right.next;
    if (left.next != kNone) parts_[left.next].previous = start;

    if (left.previous != kNone && add_candidate(piece, left.previous)) {
      std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
    }
    if (add_candidate(piece, start)) std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
  }

  for (std::uint32_t start = 0; start != kNone; start = parts_[start].next) {
    out.push_back(rank_of_part(piece, start));
  }
}

bool BytePairMerger::add_candidate(std::string_view piece, std::uint32_t left) {
  const std::uint32_t right = parts_[left].next;
  if (right == kNone) return false;
  const std::uint32_t end = parts_[right].end;
  const std::optional<Rank> rank = vocabulary_.rank_of(piece.substr(left, end - left));
  if (!rank) return false;
  heap_.push_back(Candidate{(std::uint64_t{*rank} << 32) | left, end});
  return true;
}

// A candidate goes stale when either of its parts has since been joined with another; as parts
// only grow, the pair is unchanged exactly when the left part is alive and the right still ends
// where it did.
bool BytePairMerger::is_current(const Candidate& candidate) const {
  const Part& left = parts_[candidate.left()];
  return !left.merged_away && left.next != kNone && parts_[left.next].end == candidate.end;
}

Rank BytePairMerger::rank_of_part(std::string_view piece, std::uint32_t start) const {
  // Single bytes always have a rank, and a longer part exists only because its bytes had one.
  return *vocabulary_.rank_of(piece.substr(start, parts_[start].end - start));
}

}  // namespace tavrelo::tokenizer
