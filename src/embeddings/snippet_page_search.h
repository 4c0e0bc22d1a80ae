#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ollama/client.h"
#include "snippet_engine/types/snippet_summary.h"
#include "utils/result.h"

// One page of enabled-snippet summaries, as the snippet picker asks for it: unfiltered pages come
// from the snippet page cache; a search filters by text and ranks by meaning and text together.
namespace tavrelo::embeddings {

inline constexpr std::int64_t kDefaultPageLimit = 20;
inline constexpr std::int64_t kSearchCandidateLimit = 1000;
inline constexpr float kBucketWidth = 0.05f;

struct SnippetPageRequest {
  std::optional<std::int64_t> limit;
  std::optional<std::int64_t> offset;
  std::optional<std::string> search;
};

// Snippet uuid → similarity of its vector to the query.
using SnippetScores = std::unordered_map<std::string, float>;

// 0.2 for a keyword or name equal to the query, 0.15 for one containing it, 0.1 for a text or
// description containing it, else 0; every field lower-cased as the query already is.
float text_bonus(const snippets::SnippetSummary& summary, std::string_view lowered_query);

// floor(total / 0.05) in single precision, saturated to the 32-bit range; NaN gives 0.
std::int32_t score_bucket(float total);

// Stable: favourites first, then higher bucket (similarity + text bonus), then newer
// `modified_at` (byte order); ties keep their order.
void rank_search_candidates(std::vector<snippets::SnippetSummary>& candidates, const SnippetScores& scores,
                            std::string_view lowered_query);

// The rows from `offset` on, at most `limit` of them; empty past the end. Never overflows.
std::vector<snippets::SnippetSummary> page_of(std::vector<snippets::SnippetSummary> rows, std::int64_t offset,
                                              std::int64_t limit);

// Similarities of the candidates that have a cached vector; an embedding or cache failure is
// returned for the caller to log.
Result<SnippetScores> score_candidates(const ollama::OllamaClient& client, const std::string& query,
                                       const std::vector<snippets::SnippetSummary>& candidates);

Result<std::vector<snippets::SnippetSummary>> snippet_summaries_page(const SnippetPageRequest& request);

}  // namespace tavrelo::embeddings
