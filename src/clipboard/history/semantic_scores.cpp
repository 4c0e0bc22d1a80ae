#include "clipboard/history/semantic_scores.h"

#include <chrono>

#include "database/shared_connection.h"
#include "ollama/client.h"
#include "ollama/embed.h"
#include "embeddings/cosine.h"
#include "embeddings/embedding_store.h"
#include "embeddings/semantic_search.h"
#include "utils/json.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard {

namespace {

constexpr auto kEmbeddingWindow = std::chrono::hours{30 * 24};

// Only the candidates' rows are read, each by its id (CROSS JOIN keeps the id list as the outer
// loop, so no index over the creation time turns it into a range scan): scoring every stored
// vector would decode the table for at most 1000 entries that can use a score. Times compare in
// one canonical form.
constexpr std::string_view kCandidateEmbeddings =
    "SELECT ch.id, ch.embedding FROM json_each(?2) AS wanted CROSS JOIN clipboard_history AS ch "
    "ON ch.id = wanted.value WHERE ch.embedding IS NOT NULL AND datetime(ch.created_at) >= datetime(?1)";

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
