#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "clipboard/recommendations/analysis_rows.h"

// Near-identical entries gathered into groups; a group used often enough is a candidate snippet.
namespace tavrelo::clipboard::recommendations {

inline constexpr float kSimilarityThreshold = 0.95f;
inline constexpr std::int64_t kMinimumWeight = 5;

struct Proposal {
  std::string text;  // the group's representative content
  std::int64_t weight = 0;
  bool operator==(const Proposal&) const = default;
};

// The dot product over the shorter vector's length, divided by the product of both vectors' full
// norms, in single precision. Vectors of different lengths still compare (unlike the search's
// cosine), as older and newer embedding models may both have written rows.
float grouping_similarity(std::span<const float> a, std::span<const float> b);

// Greedy grouping over `rows` in their order (newest first): each unused row starts a group and
// takes every later unused row whose embedding is similar enough (or, when either lacks one,
// whose text is identical). A row that joined by similarity and is shorter becomes the
// representative. Weight = sum of (use count + 1); groups of kMinimumWeight or more come back.
std::vector<Proposal> group_rows(std::span<const AnalysisRow> rows);

}  // namespace tavrelo::clipboard::recommendations
