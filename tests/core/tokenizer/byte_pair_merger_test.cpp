#include "core/tokenizer/byte_pair_merger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/tokenizer/vocabulary_fixture.h"

namespace tavrelo::tokenizer {
namespace {

std::vector<Rank> merge(const Vocabulary& vocabulary, std::string_view piece) {
  BytePairMerger merger(vocabulary);
  std::vector<Rank> ranks;
  merger.merge(piece, ranks);
  return ranks;
}

Rank byte(char c) {
  return static_cast<unsigned char>(c);
}

TEST(BytePairMerger, JoinsLowestRankFirst) {
  // Merging left to right would give "ab" + "c".
  const Vocabulary vocabulary = vocabulary_with({"bc", "ab"});
  EXPECT_EQ(merge(vocabulary, "abc"), (std::vector<Rank>{byte('a'), 256}));
}

TEST(BytePairMerger, TakesLeftmostAmongEqualRanks) {
  const Vocabulary vocabulary = vocabulary_with({"aa"});
  EXPECT_EQ(merge(vocabulary, "aaa"), (std::vector<Rank>{256, byte('a')}));
  EXPECT_EQ(merge(vocabulary, "aaaaa"), (std::vector<Rank>{256, 256, byte('a')}));
}

TEST(BytePairMerger, JoinedPartsJoinAgain) {
  const Vocabulary vocabulary = vocabulary_with({"ab", "cd", "abcd"});
  EXPECT_EQ(merge(vocabulary, "abcde"), (std::vector<Rank>{258, byte('e')}));
  EXPECT_EQ(merge(vocabulary, "xabcd"), (std::vector<Rank>{byte('x'), 258}));
}

TEST(BytePairMerger, WholePieceInVocabularyIsOneToken) {
  // "abc" cannot be reached by merging pairs, yet a piece that is exactly "abc" is one token.
  const Vocabulary vocabulary = vocabulary_with({"abc"});
  EXPECT_EQ(merge(vocabulary, "abc"), (std::vector<Rank>{256}));
  EXPECT_EQ(merge(vocabulary, "abcd"), (std::vector<Rank>{byte('a'), byte('b'), byte('c'), byte('d')}));
  EXPECT_EQ(merge(vocabulary, ""), std::vector<Rank>{});
}

TEST(BytePairMerger, KeepsBuffersBetweenPiecesWithoutMixingThem) {
  const Vocabulary vocabulary = vocabulary_with({"ab", "ba"});
  BytePairMerger merger(vocabulary);
  std::vector<Rank> ranks;
  merger.merge("ababab", ranks);
  merger.merge("b", ranks);
  merger.merge("bab", ranks);  // "ab" outranks "ba"
  EXPECT_EQ(ranks, (std::vector<Rank>{256, 256, 256, byte('b'), byte('b'), 256}));
}

// The textbook quadratic form: scan every pair, join the first lowest, repeat.
std::vector<Rank> merge_by_scanning(const Vocabulary& vocabulary, std::string_view piece) {
  std::vector<std::string> parts;
  for (const char c : piece) parts.emplace_back(1, c);
  for (;;) {
    std::size_t best = parts.size();
    Rank best_rank = UINT32_MAX;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      const std::optional<Rank> rank = vocabulary.rank_of(parts[i] + parts[i + 1]);
      if (rank && *rank < best_rank) {
        best = i;
        best_rank = *rank;
      }
    }
    if (best == parts.size()) break;
    parts[best] += parts[best + 1];
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  }
  std::vector<Rank> ranks;
  for (const std::string& part : parts) ranks.push_back(*vocabulary.rank_of(part));
  return ranks;
}

TEST(BytePairMerger, AgreesWithScanningOnRandomPieces) {
  // A vocabulary grown as training grows one: each entry joins two earlier ones.
  std::mt19937 random(20260314);
  std::vector<std::string> known = {"a", "b", "c"};
  std::vector<std::string> merged;
  std::set<std::string> seen(known.begin(), known.end());
  while (merged.size() < 80) {
    std::string joined = known[random() % known.size()] + known[random() % known.size()];
    if (joined.size() > 12 || !seen.insert(joined).second) continue;
    known.push_back(joined);
    merged.push_back(joined);
  }
  const Vocabulary vocabulary = vocabulary_with(merged);

  for (int round = 0; round < 500; ++round) {
    std::string piece(1 + random() % 300, ' ');
    for (char& c : piece) c = "abc"[random() % 3];
    if (vocabulary.rank_of(piece)) continue;  // the whole-piece shortcut is tested above
    ASSERT_EQ(merge(vocabulary, piece), merge_by_scanning(vocabulary, piece)) << piece;
  }
}

}  // namespace
}  // namespace tavrelo::tokenizer
