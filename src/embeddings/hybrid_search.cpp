#include "embeddings/hybrid_search.h"

#include <algorithm>

#include "ollama/models.h"
#include "ollama/preferences.h"
#include "ollama/pull.h"
#include "embeddings/cosine.h"
#include "embeddings/keyword_score.h"
#include "embeddings/semantic_search.h"
#include "embeddings/vector_cache.h"
#include "utils/clock.h"
#include "utils/log.h"

namespace tavrelo::embeddings {

namespace {

constexpr std::string_view kSearchLogTarget = "tavrelo_lib::services::search_service";

std::string_view text_field(const Json& record, const char* key) {
  const auto found = record.find(key);
  if (found == record.end() || !found->is_string()) return {};
  return found->get_ref<const std::string&>();
}

std::string record_uuid(const Json& record) { return std::string(text_field(record, "uuid")); }

// The query vector, downloading the embedding model once when the first request fails.
std::optional<EmbeddingVector> query_vector(const ollama::OllamaClient& client, const std::string& query,
                                            const HybridSearchServices& services) {
  auto first = embed_query(client, query);
  if (first.ok()) return std::move(first).value();
  if (first.error_text() == kNoEmbeddingReturned) return std::nullopt;
  log::info(kSearchLogTarget, "Ollama embed API failed, attempting to pull model: " + first.error_text());
  if (services.announce_model_pull) services.announce_model_pull();
  Result<EmbeddingVector> second = Error("");
  if (ollama::pull_model(client, client.embed_model).ok()) {
    ollama::invalidate_models_cache();
    second = embed_query(client, query);
    if (second.ok()) return std::move(second).value();
    if (second.error_text() == kNoEmbeddingReturned) return std::nullopt;
  }
  log::error(kSearchLogTarget, "Ollama embed API failed during hybrid_search. Proceeding with keyword matches only.");
  return std::nullopt;
}

std::optional<SemanticScores> semantic_scores(const ollama::OllamaClient& client, const std::string& query,
                                              const HybridSearchServices& services) {
  const auto vector = query_vector(client, query, services);
  if (!vector) return std::nullopt;
  auto snapshot = snapshot_embedding_cache();
  if (!snapshot.ok()) {
    log::error(kSearchLogTarget, "Failed to fetch stored embeddings from database.");
    return std::nullopt;
  }
  SemanticScores scores;
  for (const auto& [uuid, stored] : *snapshot.value()) scores[uuid] = cosine_similarity(*vector, *stored);
  return scores;
}

}  // namespace

std::vector<Json> rank_hybrid(const std::vector<Json>& snippets, const std::string& query,
                              const std::optional<SemanticScores>& semantic, std::size_t limit) {
  const std::string lowered_query = lower_case(ollama::trim_blank(query));
  struct Ranked {
    const Json* record;
    float score;
  };
  std::vector<Ranked> kept;
  for (const auto& record : snippets) {
    const auto keyword = keyword_score({text_field(record, "keyword"), text_field(record, "name"),
                                        text_field(record, "description"), text_field(record, "snippet")},
                                       lowered_query);
    if (!semantic) {
      if (keyword) kept.push_back({&record, *keyword});
      continue;
    }
    const auto found = semantic->find(record_uuid(record));
    const float similarity = found == semantic->end() ? 0.0f : found->second;
    if (keyword) {
      kept.push_back({&record, std::min(kKeywordMergeWeight * *keyword + similarity, 1.0f)});
    } else if (std::min(similarity, 1.0f) > kSemanticOnlyThreshold) {
      kept.push_back({&record, std::min(similarity, 1.0f)});
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Ranked& a, const Ranked& b) { return a.score > b.score; });
  if (kept.size() > limit) kept.resize(limit);

  std::vector<Json> results;
  results.reserve(kept.size());
  for (const auto& [record, score] : kept) {
    Json result = Json::object();
    result["score"] = score;
    for (const auto& [key, value] : record->items()) result[key] = value;
    results.push_back(std::move(result));
  }
  return results;
}

std::vector<Json> hybrid_search(const ollama::OllamaClient& client, const std::string& query, std::size_t limit,
                                const HybridSearchServices& services) {
  const auto started = process_clock().steady_now();
  std::vector<Json> results;
  if (!ollama::trim_blank(query).empty()) {
    std::vector<Json> snippets;
    if (services.load_snippets) {
      auto loaded = services.load_snippets();
      if (loaded.ok()) snippets = std::move(loaded).value();
    }
    results = rank_hybrid(snippets, query, semantic_scores(client, query, services), limit);
  }
  if (services.record_usage) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().steady_now() - started);
    services.record_usage(SearchUsage{query, results.size(), elapsed});
  }
  return results;
}

}  // namespace tavrelo::embeddings
