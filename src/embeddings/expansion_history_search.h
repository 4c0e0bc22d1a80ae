#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/history/expansion_history.h"
#include "ollama/client.h"
#include "utils/result.h"

// Listing and searching the expansion history: by meaning (stored vectors against the query's)
// with the text search as the fallback.
namespace tavrelo::embeddings {

inline constexpr float kHistorySimilarityThreshold = 0.2f;
inline constexpr std::uint64_t kDefaultHistoryLimit = 100;

// The rows at or above the threshold, most similar first (ties in reading order), at most
// `limit`; empty when none qualifies. Fails when the model or the database cannot answer.
Result<std::vector<database::SnippetHistoryEntry>> semantic_history_search(const ollama::OllamaClient& client,
                                                                           const std::string& search,
                                                                           std::uint64_t limit);

// No search (or an empty one): the newest rows. Otherwise the semantic search, falling back to
// the text search (logged) when it fails or finds nothing similar enough.
Result<std::vector<database::SnippetHistoryEntry>> get_snippet_history(
    std::optional<std::uint64_t> limit, const std::optional<std::string>& search);

}  // namespace tavrelo::embeddings
