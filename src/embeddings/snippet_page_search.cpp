#include "embeddings/snippet_page_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "embeddings/cosine.h"
#include "embeddings/keyword_score.h"
#include "embeddings/semantic_search.h"
#include "embeddings/vector_cache.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/snippet_store.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::embeddings {

namespace {

using snippets::SnippetSummary;

constexpr std::string_view kSnippetPageSearchLogTarget = "tavrelo_lib::commands::snippet_cmds";

bool contains(const std::string& field, std::string_view query) {
  return field.find(query) != std::string::npos;
}

Result<std::vector<SnippetSummary>> logged_read(Result<std::vector<SnippetSummary>> rows) {
  if (!rows.ok())
    log::error(kSnippetPageSearchLogTarget, "Snippet summaries fetch error: " + rows.error_text());
  return rows;
}

Result<std::vector<SnippetSummary>> cached_page(const std::string& key, std::int64_t limit,
                                                std::int64_t offset) {
  auto& cache = services::snippet_page_cache();
  const auto read_generation = cache.generation();
  TAVRELO_ASSIGN_OR_RETURN(auto rows,
                           logged_read(services::list_snippet_summaries_page(limit, offset, std::nullopt)));
  cache.store(key, rows, read_generation);
  return rows;
}

SnippetScores scores_or_none(const std::string& query, const std::vector<SnippetSummary>& candidates) {
  auto scores = score_candidates(ollama::get_ollama_client(), query, candidates);
  if (scores.ok()) return std::move(scores).value();
  log::warn(
      kSnippetPageSearchLogTarget,
      "[MAGIC_MENU] Snippet semantic search failed or Ollama offline, falling back to database order e=" +
          scores.error_text());
  return {};
}

Result<std::vector<SnippetSummary>> searched_page(const std::string& query, std::int64_t limit,
                                                  std::int64_t offset) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto candidates, logged_read(services::list_snippet_summaries_page(kSearchCandidateLimit, 0, query)));
  if (candidates.empty()) return candidates;
  const SnippetScores scores = scores_or_none(query, candidates);
  rank_search_candidates(candidates, scores, lower_case(query));
  return page_of(std::move(candidates), offset, limit);
}

}  // namespace

float text_bonus(const SnippetSummary& summary, std::string_view lowered_query) {
  const std::string keyword = lower_case(summary.keyword);
  if (keyword == lowered_query) return 0.2f;
  const std::string name = lower_case(summary.name);
  if (name == lowered_query) return 0.2f;
  if (contains(keyword, lowered_query) || contains(name, lowered_query)) return 0.15f;
  if (contains(lower_case(summary.snippet), lowered_query)) return 0.1f;
  if (contains(lower_case(summary.description), lowered_query)) return 0.1f;
  return 0.0f;
}

std::int32_t score_bucket(float total) {
  const float bucket = std::floor(total / kBucketWidth);
  if (std::isnan(bucket)) return 0;
  using Limits = std::numeric_limits<std::int32_t>;
  if (bucket >= static_cast<float>(Limits::max())) return Limits::max();
  if (bucket <= static_cast<float>(Limits::min())) return Limits::min();
  return static_cast<std::int32_t>(bucket);
}

void rank_search_candidates(std::vector<SnippetSummary>& candidates, const SnippetScores& scores,
                            std::string_view lowered_query) {
  std::vector<std::int32_t> buckets(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const auto score = scores.find(candidates[i].uuid);
    const float similarity = score == scores.end() ? 0.0f : score->second;
    buckets[i] = score_bucket(similarity + text_bonus(candidates[i], lowered_query));
  }
  std::vector<std::size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const auto& first = candidates[a];
    const auto& second = candidates[b];
    if (first.is_favorite != second.is_favorite) return first.is_favorite;
    if (buckets[a] != buckets[b]) return buckets[a] > buckets[b];
    return first.modified_at > second.modified_at;
  });
  std::vector<SnippetSummary> ranked;
  ranked.reserve(candidates.size());
  for (auto index : order) ranked.push_back(std::move(candidates[index]));
  candidates = std::move(ranked);
}

std::vector<SnippetSummary> page_of(std::vector<SnippetSummary> rows, std::int64_t offset,
                                    std::int64_t limit) {
  // Compared, never added: offset + limit may exceed the 64-bit range.
  const std::uint64_t size = rows.size();
  const std::uint64_t start = offset <= 0 ? 0 : std::min(static_cast<std::uint64_t>(offset), size);
  const std::uint64_t count = limit <= 0 ? 0 : std::min(static_cast<std::uint64_t>(limit), size - start);
  const auto first = rows.begin() + static_cast<std::ptrdiff_t>(start);
  rows.erase(first + static_cast<std::ptrdiff_t>(count), rows.end());
  rows.erase(rows.begin(), first);
  return rows;
}

Result<SnippetScores> score_candidates(const ollama::OllamaClient& client, const std::string& query,
                                       const std::vector<SnippetSummary>& candidates) {
  TAVRELO_ASSIGN_OR_RETURN(EmbeddingVector query_vector, embed_query(client, query));
  TAVRELO_ASSIGN_OR_RETURN(CacheSnapshot snapshot, snapshot_embedding_cache());
  std::unordered_map<std::string_view, const EmbeddingVector*> vectors;
  vectors.reserve(snapshot->size());
  for (const auto& entry : *snapshot) vectors.emplace(entry.uuid, entry.vector.get());
  SnippetScores scores;
  for (const auto& candidate : candidates) {
    const auto vector = vectors.find(candidate.uuid);
    if (vector != vectors.end()) scores[candidate.uuid] = cosine_similarity(query_vector, *vector->second);
  }
  return scores;
}

Result<std::vector<SnippetSummary>> snippet_summaries_page(const SnippetPageRequest& request) {
  const std::int64_t limit = request.limit.value_or(kDefaultPageLimit);
  const std::int64_t offset = request.offset.value_or(0);
  const std::string search = request.search.value_or("");
  const std::string key = services::snippet_page_cache_key(search, limit, offset);
  const std::string query(utf8::trim_white_space(search));
  if (query.empty()) {
    if (auto cached = services::snippet_page_cache().lookup(key)) return std::move(*cached);
  }
  const std::int64_t clamped_limit = std::max<std::int64_t>(limit, 1);
  const std::int64_t clamped_offset = std::max<std::int64_t>(offset, 0);
  if (query.empty()) return cached_page(key, clamped_limit, clamped_offset);
  return searched_page(query, clamped_limit, clamped_offset);
}

}  // namespace tavrelo::embeddings
