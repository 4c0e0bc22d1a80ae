#include "embeddings/semantic_search.h"

#include <algorithm>

#include "core/tokenizer/token_counter.h"
#include "ollama/embed.h"
#include "ollama/preferences.h"
#include "embeddings/cosine.h"
#include "embeddings/vector_cache.h"

namespace tavrelo::embeddings {

Result<EmbeddingVector> embed_query(const ollama::OllamaClient& client, const std::string& query) {
  auto cut = tokenizer::truncate_tokens(query, kQueryTokenLimit);
  const std::string text = cut.ok() ? std::move(cut).value() : query;
  TAVRELO_ASSIGN_OR_RETURN(auto vectors, ollama::embed_texts(client, {text}));
  if (vectors.empty()) return Error(std::string(kNoEmbeddingReturned));
  return std::move(vectors.front());
}

std::vector<SemanticHit> rank_by_similarity(const EmbeddingVector& query_vector,
                                            const std::vector<CachedVector>& snapshot,
                                            std::size_t limit) {
  std::vector<const EmbeddingVector*> vectors;
  vectors.reserve(snapshot.size());
  for (const auto& entry : snapshot) vectors.push_back(entry.vector.get());
  std::vector<float> scores(snapshot.size());
  cosine_similarity_batch(query_vector, vectors, scores);
  std::vector<SemanticHit> hits;
  hits.reserve(snapshot.size());
  for (std::size_t i = 0; i < snapshot.size(); ++i) hits.emplace_back(snapshot[i].uuid, scores[i]);
  const std::size_t kept = std::min(limit, hits.size());
  // Equal scores keep snapshot order.
  std::stable_sort(hits.begin(), hits.end(), [](const SemanticHit& a, const SemanticHit& b) { return a.second > b.second; });
  hits.resize(kept);
  return hits;
}

Result<std::vector<SemanticHit>> semantic_search_snippets(const std::string& query, std::size_t limit) {
  if (ollama::trim_blank(query).empty()) return std::vector<SemanticHit>{};
  return semantic_search_snippets(ollama::get_ollama_client(), query, limit);
}

Result<std::vector<SemanticHit>> semantic_search_snippets(const ollama::OllamaClient& client, const std::string& query,
                                                          std::size_t limit) {
  if (ollama::trim_blank(query).empty()) return std::vector<SemanticHit>{};
  TAVRELO_ASSIGN_OR_RETURN(EmbeddingVector query_vector, embed_query(client, query));
  TAVRELO_ASSIGN_OR_RETURN(auto snapshot, snapshot_embedding_cache());
  return rank_by_similarity(query_vector, *snapshot, limit);
}

}  // namespace tavrelo::embeddings
