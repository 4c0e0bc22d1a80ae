#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ollama/client.h"
#include "utils/result.h"

namespace tavrelo::engine {

// A streamed completion: each answer piece in order; returning false stops the stream.
using CompletionPieceHandler = std::function<bool(std::string_view piece)>;

class AiCompletionSource {
 public:
  virtual ~AiCompletionSource() = default;
  // Blocks until the stream ends or the handler stops it. An error: the server could not be
  // reached, answered with an error status, or broke the stream.
  virtual Status stream_completion(const std::string& prompt, const std::string& system,
                                   const CompletionPieceHandler& on_piece) = 0;
};

// Completions from the local model server: "/api/generate" with the client's text model,
// streaming, the configured keep-alive and the bearer key when one is set.
std::unique_ptr<AiCompletionSource> make_model_server_completions(ollama::OllamaClient client);
// The same with the client looked up when a completion is asked for: an expansion without AI
// fragments reads none of the client's preferences.
std::unique_ptr<AiCompletionSource> make_model_server_completions_on_demand();

}  // namespace tavrelo::engine
