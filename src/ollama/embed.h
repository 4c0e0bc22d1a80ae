#pragma once

#include <string>
#include <vector>

#include "ollama/client.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::ollama {

using EmbeddingVector = std::vector<float>;

// POST /api/embed with the client's embedding model; the vectors as the server returned them.
// Keep-alive from `ai_embedding_strategy` and `ai_keep_alive`, `options.num_ctx` from
// `ai_embedding_num_ctx`. Blocking.
Result<std::vector<EmbeddingVector>> embed_texts(const OllamaClient& client, const std::vector<std::string>& texts);

// The request body `embed_texts` sends, for callers that send it themselves.
Json build_embed_request(const OllamaClient& client, const std::vector<std::string>& texts);

}  // namespace tavrelo::ollama
