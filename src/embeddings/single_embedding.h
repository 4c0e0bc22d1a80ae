#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ollama/client.h"
#include "embeddings/vector_codec.h"
#include "utils/result.h"

// Embedding one text after a batch request failed, shared by the background worker and the
// re-embedding run.
namespace tavrelo::embeddings {

// Stands in for a text the server refuses, so that the row stops coming back to the worker.
inline constexpr std::string_view kFallbackText = "snippet";

struct SingleEmbedding {
  std::optional<EmbeddingVector> vector;  // none when the server answered without any vector
  bool fallback = false;                  // the vector is the one of kFallbackText
};

// Embeds `text` alone. When the server refuses it with an error status, `on_refused` hears that
// error and the word kFallbackText is embedded instead. An unreachable server, or a refused
// fallback, fails with the last error: no vector stands in for a text that was never embedded.
Result<SingleEmbedding> embed_single_text(const ollama::OllamaClient& client, const std::string& text,
                                          const std::function<void(const Error&)>& on_refused);

// The vectors of `texts` in one request; cut to `max_tokens` tokens each first.
Result<std::vector<EmbeddingVector>> embed_batch(const ollama::OllamaClient& client,
                                                 const std::vector<std::string>& texts,
                                                 std::size_t max_tokens);

}  // namespace tavrelo::embeddings
