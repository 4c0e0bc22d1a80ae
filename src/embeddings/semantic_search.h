#pragma once

// Room src/embeddings: embeddings and semantic search. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ollama/client.h"
#include "embeddings/vector_cache.h"
#include "embeddings/vector_codec.h"
#include "utils/result.h"

namespace tavrelo::embeddings {

inline constexpr std::size_t kQueryTokenLimit = 512;
inline constexpr std::string_view kNoEmbeddingReturned = "No embedding returned";

using SemanticHit = std::pair<std::string, float>;

// The query cut to 512 tokens and embedded alone; its first vector.
Result<EmbeddingVector> embed_query(const ollama::OllamaClient& client, const std::string& query);

// Every snapshot entry scored against `query_vector`, best first (stable), at most `limit`.
std::vector<SemanticHit> rank_by_similarity(const EmbeddingVector& query_vector,
                                            const std::vector<CachedVector>& snapshot,
                                            std::size_t limit);

// Cached snippets ranked by cosine similarity to the query; empty for a blank query. Blocking.
Result<std::vector<SemanticHit>> semantic_search_snippets(const std::string& query, std::size_t limit);
Result<std::vector<SemanticHit>> semantic_search_snippets(const ollama::OllamaClient& client, const std::string& query,
                                                          std::size_t limit);

}  // namespace tavrelo::embeddings
