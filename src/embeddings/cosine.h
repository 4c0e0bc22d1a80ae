#pragma once

#include <span>
#include <vector>

namespace tavrelo::embeddings {

// Single-precision cosine; 0 for different or zero lengths and for an all-zero vector.
float cosine_similarity(std::span<const float> a, std::span<const float> b);

// `out[i]` = cosine_similarity(query, *vectors[i]), bit for bit: several vectors are summed side
// by side, each still in index order, so the sums run in parallel without reordering any of them.
void cosine_similarity_batch(std::span<const float> query, std::span<const std::vector<float>* const> vectors,
                             std::span<float> out);

}  // namespace tavrelo::embeddings
