#include "clipboard/semantic_scores.h"

#include <chrono>

#include "database/shared_connection.h"
#include "ollama/client.h"
#include "ollama/embed.h"
#include "services/embeddings/cosine.h"
#include "services/embeddings/embedding_store.h"
#include "services/embeddings/semantic_search.h"
#include "utils/json.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard {

namespace {

constexpr auto kEmbeddingWindow = std::chrono::hours{30 * 24};

// Only the candidates' rows are read: scoring every stored vector would cost a full decode of
// the table for at most 1000 entries that can use a score. Times compare in one canonical form.
constexpr std::string_view kCandidateEmbeddings =
    "SELECT id, embedding FROM clipboard_history WHERE embedding IS NOT NULL "
    "AND datetime(created_at) >= datetime(?1) AND id IN (SELECT value FROM json_each(?2))";

std::string candidate_ids_json(const std::vector<ClipboardEntry>& candidates) {
  Json ids = Json::array();
  for (const auto& entry : candidates) ids.push_back(entry.id);
  return ids.dump();
}

}  // namespace

Result<SemanticScores> semantic_scores(const std::vector<ClipboardEntry>& candidates,
                                       const std::string& search) {
  const ollama::OllamaClient client = ollama::get_ollama_client();
  TAVRELO_ASSIGN_OR_RETURN(auto vectors, ollama::embed_texts(client, {search}));
  if (vectors.empty() || vectors.front().empty()) return Error(std::string(embeddings::kNoEmbeddingReturned));
  const auto& query_vector = vectors.front();

  const std::string cutoff = format_rfc3339(process_clock().now() - kEmbeddingWindow);
  const std::string ids = candidate_ids_json(candidates);
  TAVRELO_ASSIGN_OR_RETURN(auto rows,
                           database::shared_connection().with_connection([&](database::Connection& c) {
                             return embeddings::load_row_embeddings(c, kCandidateEmbeddings, {cutoff, ids});
                           }));

  SemanticScores scores;
  scores.reserve(rows.size());
  for (const auto& [id, vector] : rows)
    scores.emplace(id, embeddings::cosine_similarity(query_vector, vector));
  return scores;
}

}  // namespace tavrelo::clipboard
