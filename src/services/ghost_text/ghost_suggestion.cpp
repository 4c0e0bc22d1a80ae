#include "services/ghost_text/ghost_suggestion.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <cctype>

#include "ollama/client.h"
#include "ollama/embed.h"
#include "snippets/snippet_store.h"
#include "snippets/trigger_snapshot.h"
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

float dot(std::span<const float> a, std::span<const float> b) {
  constexpr std::size_t kLanes = 8;
  float lanes[kLanes] = {};
  const std::size_t whole = a.size() - a.size() % kLanes;
  for (std::size_t i = 0; i < whole; i += kLanes)
    for (std::size_t lane = 0; lane < kLanes; ++lane) lanes[lane] += a[i + lane] * b[i + lane];
  float sum = 0;
  for (float lane : lanes) sum += lane;
  for (std::size_t i = whole; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

}  // namespace

std::optional<std::string> nearest_uuid(const embeddings::EmbeddingVector& query,
                                        const std::vector<embeddings::CachedVector>& cached) {
  if (cached.empty()) return std::nullopt;
  // Only the best one counts, so the sums may run in any order: eight partial sums let the
  // compiler use vector registers, and the query's own norm is taken once.
  const float query_norm = std::sqrt(dot(query, query));
  std::size_t best = 0;
  float best_score = 0;
  for (std::size_t i = 0; i < cached.size(); ++i) {
    const embeddings::EmbeddingVector& vector = *cached[i].vector;
    float score = 0;
    if (vector.size() == query.size() && query_norm > 0) {
      const float norm = std::sqrt(dot(vector, vector));
      if (norm > 0) score = dot(query, vector) / (query_norm * norm);
    }
    if (i == 0 || score > best_score) {
      best = i;
      best_score = score;
    }
  }
  return cached[best].uuid;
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
  if (!snippets || !*snippets) return std::nullopt;
  for (const auto& snippet : **snippets) {
    if (!snippet.enabled) continue;
    if (starts_with_ignoring_case(snippet.keyword, word) || starts_with_ignoring_case(snippet.name, word))
      return GhostSuggestion{snippet.snippet, snippet.uuid};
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
  // The list the typing trigger keeps in memory (kept current by every snippet write): reading the
  // whole library from the database on each pause would cost more than the pause allows.
  sources.list_snippets = []() -> Result<SnippetList> {
    services::TriggerSnapshotHandle snapshot = services::refresh_snippet_cache();
    if (!snapshot->loaded) return Error("the snippet list could not be read");
    return SnippetList(snapshot, &snapshot->summaries);
  };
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
