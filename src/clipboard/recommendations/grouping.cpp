#include "clipboard/recommendations/grouping.h"

#include <algorithm>
#include <cmath>

namespace tavrelo::clipboard::recommendations {

namespace {

constexpr std::size_t kLanes = 8;

// Eight partial sums let the compiler keep the multiply-adds in vector registers: the grouping
// runs up to two million of these over 768 values.
float dot_product(const float* a, const float* b, std::size_t length) {
  float lanes[kLanes] = {};
  std::size_t i = 0;
  for (; i + kLanes <= length; i += kLanes)
    for (std::size_t lane = 0; lane < kLanes; ++lane) lanes[lane] += a[i + lane] * b[i + lane];
  float sum = 0.0f;
  for (float lane : lanes) sum += lane;
  for (; i < length; ++i) sum += a[i] * b[i];
  return sum;
}

float norm(std::span<const float> v) {
  return std::sqrt(dot_product(v.data(), v.data(), v.size()));
}

float similarity_with_norms(std::span<const float> a, float norm_a, std::span<const float> b, float norm_b) {
  if (norm_a == 0.0f || norm_b == 0.0f) return 0.0f;
  return dot_product(a.data(), b.data(), std::min(a.size(), b.size())) / (norm_a * norm_b);
}

}  // namespace

float grouping_similarity(std::span<const float> a, std::span<const float> b) {
  return similarity_with_norms(a, norm(a), b, norm(b));
}

std::vector<Proposal> group_rows(std::span<const AnalysisRow> rows) {
  std::vector<float> norms(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) norms[i] = norm(rows[i].embedding);

  std::vector<bool> used(rows.size(), false);
  std::vector<Proposal> proposals;
  for (std::size_t first = 0; first < rows.size(); ++first) {
    if (used[first]) continue;
    used[first] = true;
    std::size_t representative = first;
    std::int64_t weight = rows[first].use_count + 1;
    for (std::size_t other = first + 1; other < rows.size(); ++other) {
      if (used[other]) continue;
      const AnalysisRow& rep = rows[representative];
      const AnalysisRow& row = rows[other];
      const bool by_embedding = !rep.embedding.empty() && !row.embedding.empty();
      // A NaN similarity compares false and never joins.
      const bool joins = by_embedding
                             ? similarity_with_norms(rep.embedding, norms[representative], row.embedding,
                                                     norms[other]) >= kSimilarityThreshold
                             : row.content == rep.content;
      if (!joins) continue;
      used[other] = true;
      weight += row.use_count + 1;
      if (by_embedding && row.content.size() < rep.content.size()) representative = other;
    }
    if (weight >= kMinimumWeight) proposals.push_back({rows[representative].content, weight});
  }
  return proposals;
}

}  // namespace tavrelo::clipboard::recommendations
