#include "embeddings/expansion_history_search.h"

#include <algorithm>
#include <limits>

#include "database/shared_connection.h"
#include "ollama/embed.h"
#include "embeddings/cosine.h"
#include "embeddings/embedding_store.h"
#include "embeddings/semantic_search.h"
#include "utils/log.h"
#include "utils/threads/parallel_for.h"

namespace tavrelo::embeddings {

namespace {

using database::Connection;
using database::SnippetHistoryEntry;
using Entries = std::vector<SnippetHistoryEntry>;

constexpr std::string_view kExpansionHistorySearchLogTarget =
    "tavrelo_lib::services::snippet_history_service";

// SQLite reads a LIMIT as a signed 64-bit number.
std::int64_t sql_limit(std::uint64_t limit) {
  return static_cast<std::int64_t>(std::min<std::uint64_t>(limit, std::numeric_limits<std::int64_t>::max()));
}

Result<EmbeddingVector> embed_search_text(const ollama::OllamaClient& client, const std::string& search) {
  TAVRELO_ASSIGN_OR_RETURN(auto vectors, ollama::embed_texts(client, {search}));
  if (vectors.empty()) return Error(std::string(kNoEmbeddingReturned));
  return std::move(vectors.front());
}

struct ScoredRow {
  std::int64_t id;
  float similarity;
};

std::vector<ScoredRow> scored_rows(const EmbeddingVector& query, const std::vector<RowVector>& rows) {
  std::vector<float> similarities(rows.size());
  parallel_for(rows.size(),
               [&](std::size_t i) { similarities[i] = cosine_similarity(query, rows[i].second); });
  std::vector<ScoredRow> kept;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (similarities[i] >= kHistorySimilarityThreshold) kept.push_back({rows[i].first, similarities[i]});
  return kept;
}

Result<Entries> text_search(const std::string& search, std::uint64_t limit) {
  return database::shared_connection().with_connection([&](Connection& connection) {
    return database::select_history_like(connection, "%" + search + "%", sql_limit(limit));
  });
}

}  // namespace

Result<Entries> semantic_history_search(const ollama::OllamaClient& client, const std::string& search,
                                        std::uint64_t limit) {
  TAVRELO_ASSIGN_OR_RETURN(EmbeddingVector query, embed_search_text(client, search));
  TAVRELO_ASSIGN_OR_RETURN(
      auto rows, database::shared_connection().with_connection([](Connection& connection) {
        return load_row_embeddings(connection,
                                   "SELECT id, embedding FROM snippet_history WHERE embedding IS NOT NULL");
      }));
  auto kept = scored_rows(query, rows);
  std::stable_sort(kept.begin(), kept.end(),
                   [](const ScoredRow& a, const ScoredRow& b) { return a.similarity > b.similarity; });
  if (kept.size() > limit) kept.resize(static_cast<std::size_t>(limit));
  if (kept.empty()) return Entries{};
  std::vector<std::int64_t> ids;
  ids.reserve(kept.size());
  for (const auto& row : kept) ids.push_back(row.id);
  return database::shared_connection().with_connection(
      [&](Connection& connection) { return database::select_history_by_ids(connection, ids); });
}

Result<Entries> get_snippet_history(std::optional<std::uint64_t> limit,
                                    const std::optional<std::string>& search) {
  const std::uint64_t count = limit.value_or(kDefaultHistoryLimit);
  if (!search || search->empty()) {
    return database::shared_connection().with_connection([&](Connection& connection) {
      return database::select_recent_history(connection, sql_limit(count));
    });
  }
  auto semantic = semantic_history_search(ollama::get_ollama_client(), *search, count);
  if (semantic.ok() && !semantic->empty()) return semantic;
  if (!semantic.ok())
    log::warn(kExpansionHistorySearchLogTarget,
              "[SNIPPET_HISTORY] Semantic search failed, falling back to LIKE e=" + semantic.error_text());
  return text_search(*search, count);
}

}  // namespace tavrelo::embeddings
