#include "clipboard/history/search_ranking.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace tavrelo::clipboard {

namespace {

using ::testing::ElementsAre;

TEST(RelevanceBucket, FloorsInSinglePrecisionAndSaturates) {
  struct Case {
    float value;
    std::int32_t bucket;
  };
  const Case cases[] = {
      {0.91f, 18},  // 0.81 similarity + text match
      {0.94f, 18},  // 0.84 + text match: the same bucket
      {0.84f, 16},  // 0.74 + text match
      {0.1f, 2},    // text match alone
      {0.0f, 0},
      {-0.2f, -4},
      {1e12f, std::numeric_limits<std::int32_t>::max()},
      {-1e12f, std::numeric_limits<std::int32_t>::min()},
      {std::nanf(""), 0},
  };
  for (const auto& test : cases) EXPECT_EQ(relevance_bucket(test.value), test.bucket) << test.value;
}

ClipboardEntry entry(std::int64_t id, std::string content, std::string created_at, bool favorite = false,
                     std::int64_t pin = 0) {
  ClipboardEntry made;
  made.id = id;
  made.content = std::move(content);
  made.created_at = std::move(created_at);
  made.is_favorite = favorite;
  made.pinned_order = pin;
  return made;
}

std::vector<std::int64_t> order(const std::vector<ClipboardEntry>& ranked) {
  std::vector<std::int64_t> ids;
  for (const auto& item : ranked) ids.push_back(item.id);
  return ids;
}

TEST(SearchRanking, OrdersByTheRulesInTurn) {
  struct Case {
    const char* name;
    std::vector<ClipboardEntry> candidates;  // in query order
    SemanticScores scores;
    std::vector<std::int64_t> expected;
    std::string search = "Alpha";
  };
  const Case cases[] = {
      {"close similarities share a bucket: newest first",
       {entry(1, "alpha key", "2026-01-01T10:00:00+00:00"),
        entry(2, "alpha key", "2026-01-02T10:00:00+00:00")},
       {{1, 0.84f}, {2, 0.81f}},
       {2, 1}},
      {"a higher bucket wins over a newer entry",
       {entry(1, "alpha key", "2026-01-01T10:00:00+00:00"),
        entry(2, "alpha key", "2026-01-02T10:00:00+00:00")},
       {{1, 0.81f}, {2, 0.74f}},
       {1, 2}},
      {"text containment adds a tenth",
       {entry(1, "other", "2026-01-02T10:00:00+00:00"),
        entry(2, "has ALPHA in it", "2026-01-01T10:00:00+00:00")},
       {},
       {2, 1}},
      {"favourites first, by pin position, whatever their score",
       {entry(1, "alpha", "2026-01-03T10:00:00+00:00"), entry(2, "x", "2026-01-01T10:00:00+00:00", true, 5),
        entry(3, "x", "2026-01-02T10:00:00+00:00", true, 1)},
       {{1, 0.99f}},
       {3, 2, 1}},
      {"equal pins keep the query order",
       {entry(7, "x", "2026-01-01T10:00:00+00:00", true, 1),
        entry(4, "x", "2026-01-03T10:00:00+00:00", true, 1)},
       {},
       {7, 4}},
      {"entries without a score rank by text and time alone",
       {entry(1, "alpha", "2026-01-01T10:00:00+00:00"), entry(2, "beta", "2026-01-03T10:00:00+00:00"),
        entry(3, "alpha", "2026-01-02T10:00:00+00:00")},
       {},
       {3, 1, 2}},
      {"lower case is full Unicode",
       {entry(1, "nothing", "2026-01-02T10:00:00+00:00"),
        entry(2, "GROSSE ÄPFEL", "2026-01-01T10:00:00+00:00")},
       {},
       {2, 1},
       "Äpfel"},
  };
  for (const auto& test : cases)
    EXPECT_EQ(order(rank_search_results(test.candidates, test.scores, test.search)), test.expected)
        << test.name;
}

TEST(SearchRanking, PageSliceCountsFromTheRankedList) {
  std::vector<ClipboardEntry> ranked;
  for (int i = 0; i < 30; ++i) ranked.push_back(entry(i, "x", "t"));
  EXPECT_TRUE(page_slice(ranked, 40, 10).empty());
  EXPECT_TRUE(page_slice(ranked, 30, 10).empty());
  EXPECT_THAT(order(page_slice(ranked, 25, 10)), ElementsAre(25, 26, 27, 28, 29));
  EXPECT_THAT(order(page_slice(ranked, 1, 2)), ElementsAre(1, 2));
  EXPECT_EQ(page_slice(ranked, 0, -1).size(), 30u);
}

}  // namespace

}  // namespace tavrelo::clipboard
