#pragma once

#include <span>

namespace tavrelo::embeddings {

// Single-precision cosine; 0 for different or zero lengths and for an all-zero vector.
float cosine_similarity(std::span<const float> a, std::span<const float> b);

}  // namespace tavrelo::embeddings
