#include "services/ghost_text/ghost_suggestion.h"

#include <algorithm>
#include <cctype>

#include "ollama/client.h"
#include "ollama/embed.h"
#include "services/embeddings/cosine.h"
#include "services/snippets/snippet_store.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::ghost_text {

namespace {

constexpr std::string_view kGhostTarget = "tavrelo_lib::services::ghost_text_service";

bool is_space(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char lower_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// ASCII letters in any case; other bytes as they are.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower_ascii(text[i]) != lower_ascii(prefix[i])) return false;
  return true;
}

// Lengths only: the word and the snippet text are the user's.
void log_found(std::string_view how, std::string_view word, const GhostSuggestion& suggestion) {
  log::debug(kGhostTarget, "[GHOST] " + std::string(how) + " suggestion for word_len=" + std::to_string(word.size()) +
                               ": text_len=" + std::to_string(suggestion.text.size()) + " uuid=" + suggestion.uuid);
}

}  // namespace

std::optional<std::string> nearest_uuid(const embeddings::EmbeddingVector& query,
                                        const std::vector<embeddings::CachedVector>& cached) {
  if (cached.empty()) return std::nullopt;
  std::vector<const embeddings::EmbeddingVector*> vectors;
  vectors.reserve(cached.size());
  for (const auto& entry : cached) vectors.push_back(entry.vector.get());
  std::vector<float> scores(cached.size());
  embeddings::cosine_similarity_batch(query, vectors, scores);
  return cached[static_cast<std::size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin())].uuid;
}

namespace {

std::optional<GhostSuggestion> semantic_match(const std::string& word, const GhostSources& sources) {
  if (!sources.embed_word || !sources.snapshot || !sources.fetch_snippet) return std::nullopt;
  auto vectors = sources.embed_word(word);
  if (!vectors) {
    log::debug(kGhostTarget, "[GHOST] Ollama embed failed, falling back to prefix search: " + vectors.error_text());
    return std::nullopt;
  }
  if (vectors->empty()) return std::nullopt;
  auto snapshot = sources.snapshot();
  if (!snapshot || !*snapshot) return std::nullopt;
  const auto uuid = nearest_uuid(vectors->front(), **snapshot);
  if (!uuid) return std::nullopt;
  auto snippet = sources.fetch_snippet(*uuid);
  if (!snippet) return std::nullopt;
  return GhostSuggestion{std::move(snippet->snippet), std::move(snippet->uuid)};
}

std::optional<GhostSuggestion> prefix_match(std::string_view word, const GhostSources& sources) {
  if (!sources.list_snippets) return std::nullopt;
  auto snippets = sources.list_snippets();
  if (!snippets) return std::nullopt;
  for (auto& snippet : *snippets) {
    if (!snippet.enabled) continue;
    if (starts_with_ignoring_case(snippet.keyword, word) || starts_with_ignoring_case(snippet.name, word))
      return GhostSuggestion{std::move(snippet.snippet), std::move(snippet.uuid)};
  }
  return std::nullopt;
}

}  // namespace

GhostSources program_ghost_sources() {
  GhostSources sources;
  sources.embed_word = [](const std::string& word) {
    return ollama::embed_texts(ollama::get_ollama_client(), {word});
  };
  sources.snapshot = embeddings::snapshot_embedding_cache;
  sources.fetch_snippet = services::fetch_snippet_by_uuid;
  sources.list_snippets = [] { return services::list_snippet_summaries(); };
  return sources;
}

std::optional<std::string_view> ghost_word(std::string_view buffer) {
  const std::string_view trimmed = utf8::trim_white_space(buffer);
  std::size_t begin = trimmed.size();
  while (begin > 0 && !is_space(trimmed[begin - 1])) --begin;
  const std::string_view word = trimmed.substr(begin);
  if (word.size() < 2) return std::nullopt;
  return word;
}

std::optional<GhostSuggestion> find_ghost_text_suggestion(std::string_view buffer, const GhostSources& sources,
                                                          GhostTextState& state) {
  const auto word = ghost_word(buffer);
  if (!word) return std::nullopt;
  if (auto found = semantic_match(std::string(*word), sources)) {
    state.store(*found);
    log_found("semantic", *word, *found);
    return found;
  }
  if (auto found = prefix_match(*word, sources)) {
    state.store(*found);
    log_found("prefix", *word, *found);
    return found;
  }
  return std::nullopt;
}

}  // namespace tavrelo::ghost_text
