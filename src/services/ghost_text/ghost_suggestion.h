#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "embeddings/vector_cache.h"
#include "services/ghost_text/ghost_state.h"
#include "snippet_engine/types/snippet.h"
#include "snippet_engine/types/snippet_summary.h"
#include "utils/result.h"

// Which snippet fits the word being typed: the nearest by meaning when the model server and the
// vector cache can tell, else the first whose keyword or name begins with the word.
namespace tavrelo::ghost_text {

using SnippetList = std::shared_ptr<const std::vector<snippets::SnippetSummary>>;

struct GhostSources {
  std::function<Result<std::vector<embeddings::EmbeddingVector>>(const std::string& word)> embed_word;
  std::function<Result<embeddings::CacheSnapshot>()> snapshot;
  std::function<Result<snippets::Snippet>(std::string_view uuid)> fetch_snippet;
  // Favourites first, then most recently modified; shared, not copied.
  std::function<Result<SnippetList>()> list_snippets;
};

// The program's model server, vector cache and the typing trigger's in-memory snippet list.
GhostSources program_ghost_sources();

// The last word of the trimmed buffer, when it has at least 2 bytes.
std::optional<std::string_view> ghost_word(std::string_view buffer);

// The uuid of the best-scoring cached vector (the first of equal scores); none when empty.
std::optional<std::string> nearest_uuid(const embeddings::EmbeddingVector& query,
                                        const std::vector<embeddings::CachedVector>& cached);

// The best-scoring cached snippet however low its score; with no server, no vector or no cached
// snippet that still exists, the prefix match. A suggestion found is stored in `state` (shown).
std::optional<GhostSuggestion> find_ghost_text_suggestion(std::string_view buffer, const GhostSources& sources,
                                                          GhostTextState& state);

}  // namespace tavrelo::ghost_text
