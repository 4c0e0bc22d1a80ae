#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "clipboard/recommendations/grouping.h"

namespace tavrelo::clipboard::recommendations {
namespace {

AnalysisRow row(std::string content, std::int64_t use_count, std::vector<float> embedding = {}) {
  return {0, std::move(content), std::move(embedding), use_count};
}

struct GroupingCase {
  const char* name;
  std::vector<AnalysisRow> rows;  // newest first
  std::vector<Proposal> expected;
};

// Unit vectors at a chosen angle from (1, 0): cos 0.2 ≈ 0.980, cos 0.4 ≈ 0.921.
std::vector<float> at_angle(float radians) {
  return {std::cos(radians), std::sin(radians)};
}

TEST(RecommendationGrouping, GroupsByEmbeddingOrIdenticalTextAndKeepsHeavyGroups) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const GroupingCase cases[] = {
      {"one text copied five times is a proposal on its own", {row("hello world", 4)}, {{"hello world", 5}}},
      {"four times is not", {row("hello world", 3)}, {}},
      {"identical texts without embeddings add up",
       {row("same", 1), row("other", 9), row("same", 1), row("same", 0)},
       {{"same", 5}, {"other", 10}}},
      {"different texts without embeddings never group", {row("aaaa", 2), row("bbbb", 2)}, {}},
      {"a missing embedding on one side falls back to the text",
       {row("same", 2, {1, 0}), row("same", 1), row("samey", 5)},
       {{"same", 5}, {"samey", 6}}},
      {"similar embeddings group and the shorter text represents them",
       {row("a longer text", 2, at_angle(0)), row("short", 1, at_angle(0.2f))},
       {{"short", 5}}},
      {"a longer similar row leaves the representative as it is",
       {row("short", 2, at_angle(0)), row("a longer text", 1, at_angle(0.2f))},
       {{"short", 5}}},
      {"below the threshold the rows stay apart",
       {row("first", 3, at_angle(0)), row("second", 3, at_angle(0.4f))},
       {}},
      {"later rows compare with the new representative",
       {row("the longest text", 0, at_angle(0)), row("mid", 1, at_angle(0.3f)),
        row("tail one", 1, at_angle(0.6f))},
       {{"mid", 5}}},
      {"identical texts with embeddings still need similar embeddings",
       {row("same", 2, {1, 0}), row("same", 2, {0, 1})},
       {}},
      {"a zero vector never joins, even its twin", {row("zero", 2, {0, 0}), row("zero", 2, {0, 0})}, {}},
      {"a NaN component never joins", {row("nan", 2, {nan, 1}), row("nan", 2, {nan, 1})}, {}},
      {"vectors of different lengths compare over the shorter",
       {row("long vector", 2, {1, 0, 0, 0}), row("short", 2, {1, 0})},
       {{"short", 6}}},
      {"a row already taken is not offered to a later group",
       {row("x", 0, {1, 0}), row("y", 0, at_angle(0.2f)), row("x", 3, {1, 0}), row("y", 3, at_angle(0.2f))},
       {{"x", 10}}},
  };
  for (const auto& c : cases) EXPECT_EQ(group_rows(c.rows), c.expected) << c.name;
}

TEST(RecommendationGrouping, SimilarityDividesByTheFullNormsOfBothVectors) {
  // Dot product over two components (3), norms over all: 5 and 1.
  EXPECT_FLOAT_EQ(grouping_similarity(std::vector<float>{3, 0, 4}, std::vector<float>{1, 0}), 0.6f);
  EXPECT_EQ(grouping_similarity(std::vector<float>{0, 0}, std::vector<float>{1, 0}), 0.0f);
  EXPECT_EQ(grouping_similarity(std::vector<float>{}, std::vector<float>{1, 0}), 0.0f);
  // Long vectors take the vectorised path; the result must not depend on it.
  std::vector<float> a(768), b(768);
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<float>(i % 7) - 3.0f;
    b[i] = static_cast<float>(i % 5) - 2.0f;
  }
  double dot = 0, na = 0, nb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    dot += a[i] * b[i];
    na += a[i] * a[i];
    nb += b[i] * b[i];
  }
  EXPECT_NEAR(grouping_similarity(a, b), dot / std::sqrt(na * nb), 1e-5);
  EXPECT_NEAR(grouping_similarity(a, a), 1.0f, 1e-6);
}

}  // namespace
}  // namespace tavrelo::clipboard::recommendations
