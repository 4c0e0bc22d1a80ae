#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/tokenizer/vocabulary.h"

namespace tavrelo::tokenizer {

// Byte-pair merging of one piece: starting from single bytes, the adjacent pair whose joined
// bytes have the lowest rank is joined (the leftmost among equal ranks) until no adjacent pair
// has a rank. A heap of candidate pairs keeps long pieces at n log n rather than n squared.
// It keeps its working buffers from piece to piece, so each thread needs a merger of its own.
class BytePairMerger {
 public:
  // Every single byte must have a rank in `vocabulary`, which must outlive the merger.
  explicit BytePairMerger(const Vocabulary& vocabulary) : vocabulary_(vocabulary) {}

  // Appends the ranks of `piece`, which is shorter than 4 GiB, to `out`.
  void merge(std::string_view piece, std::vector<Rank>& out);

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // A run of bytes [start, end) of the piece, in a list linked by the start of its neighbours.
  struct Part {
    std::uint32_t end;
    std::uint32_t previous;
    std::uint32_t next;
    bool merged_away;
  };

  // Joining the part at `left` with its right neighbour, valid while that pair still ends at `end`.
  // The order key is rank then left, packed so that the heap compares one integer.
  struct Candidate {
    std::uint64_t order;
    std::uint32_t end;

    std::uint32_t left() const { return static_cast<std::uint32_t>(order); }
    bool operator>(const Candidate& other) const { return order > other.order; }
  };

  // Appends the pair of the part at `left` and its right neighbour when it has a rank; the
  // caller restores the heap order.
  bool add_candidate(std::string_view piece, std::uint32_t left);
  bool is_current(const Candidate& candidate) const;
  Rank rank_of_part(std::string_view piece, std::uint32_t start) const;

  const Vocabulary& vocabulary_;
  std::vector<Part> parts_;  // indexed by the start byte of the part
  std::vector<Candidate> heap_;
};

}  // namespace tavrelo::tokenizer
