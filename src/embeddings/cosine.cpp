#include "embeddings/cosine.h"

#include <algorithm>
#include <cmath>

namespace tavrelo::embeddings {

float cosine_similarity(std::span<const float> a, std::span<const float> b) {
  if (a.size() != b.size() || a.empty()) return 0.0f;
  float dot = -0.0f;
  float norm_a = -0.0f;
  float norm_b = -0.0f;
  // Three independent sums in one pass, each in index order.
  for (std::size_t i = 0; i < a.size(); ++i) {
    dot += a[i] * b[i];
    norm_a += a[i] * a[i];
    norm_b += b[i] * b[i];
  }
  if (norm_a == 0.0f || norm_b == 0.0f) return 0.0f;
  return dot / (std::sqrt(norm_a) * std::sqrt(norm_b));
}

}  // namespace tavrelo::embeddings

namespace tavrelo::embeddings {

namespace {

constexpr std::size_t kLanes = 8;

float finish(float dot, float norm_a, float norm_b) {
  if (norm_a == 0.0f || norm_b == 0.0f) return 0.0f;
  return dot / (std::sqrt(norm_a) * std::sqrt(norm_b));
}

// kLanes vectors of the query's length, each lane summing in index order exactly as the single form.
void score_block(std::span<const float> query, float norm_query, const std::vector<float>* const* block, float* out) {
  float dot[kLanes];
  float norm[kLanes];
  for (std::size_t lane = 0; lane < kLanes; ++lane) dot[lane] = norm[lane] = -0.0f;
  const float* data[kLanes];
  for (std::size_t lane = 0; lane < kLanes; ++lane) data[lane] = block[lane]->data();
  for (std::size_t i = 0; i < query.size(); ++i) {
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      const float value = data[lane][i];
      dot[lane] += query[i] * value;
      norm[lane] += value * value;
    }
  }
  for (std::size_t lane = 0; lane < kLanes; ++lane) out[lane] = finish(dot[lane], norm_query, norm[lane]);
}

}  // namespace

void cosine_similarity_batch(std::span<const float> query, std::span<const std::vector<float>* const> vectors,
                             std::span<float> out) {
  float norm_query = -0.0f;
  for (float value : query) norm_query += value * value;
  std::size_t next = 0;
  while (next < vectors.size()) {
    const bool full_block = next + kLanes <= vectors.size() && !query.empty() &&
                            std::all_of(vectors.begin() + next, vectors.begin() + next + kLanes,
                                        [&](const std::vector<float>* v) { return v->size() == query.size(); });
    if (full_block) {
      score_block(query, norm_query, vectors.data() + next, out.data() + next);
      next += kLanes;
    } else {
      out[next] = cosine_similarity(query, *vectors[next]);
      ++next;
    }
  }
}

}  // namespace tavrelo::embeddings
