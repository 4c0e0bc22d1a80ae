#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ollama/client.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::embeddings {

inline constexpr float kKeywordMergeWeight = 0.5f;
inline constexpr float kSemanticOnlyThreshold = 0.1f;

// What one search reports to the usage ledger.
struct SearchUsage {
  std::string query;
  std::size_t result_count = 0;
  std::chrono::milliseconds duration{0};
};

// The neighbours hybrid search calls; each has a default that talks to the real program.
struct HybridSearchServices {
  // Every snippet as its JSON record (favourites first, then most recently modified).
  std::function<Result<std::vector<Json>>()> load_snippets;
  // Tells the pages that a model download starts ("search-pulling-model").
  std::function<void()> announce_model_pull;
  std::function<void(const SearchUsage&)> record_usage;
};

HybridSearchServices default_hybrid_search_services();

using SemanticScores = std::unordered_map<std::string, float>;

// The keyword pass merged with the semantic scores (none: keyword only), best first, stable, at
// most `limit`; each result is the snippet record with "score" written first.
std::vector<Json> rank_hybrid(const std::vector<Json>& snippets, const std::string& query,
                              const std::optional<SemanticScores>& semantic, std::size_t limit);

// Keyword and semantic ranking together; never fails. With the embedding request failing it
// downloads the embedding model once and retries; without vectors it ranks by keywords only.
std::vector<Json> hybrid_search(const ollama::OllamaClient& client, const std::string& query, std::size_t limit,
                                const HybridSearchServices& services);

}  // namespace tavrelo::embeddings
