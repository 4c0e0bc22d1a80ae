#include "engine/ai_completion.h"

#include "ollama/generate.h"

namespace tavrelo::engine {

namespace {

class ModelServerCompletions final : public AiCompletionSource {
 public:
  explicit ModelServerCompletions(ollama::OllamaClient client) : client_(std::move(client)) {}

  Status stream_completion(const std::string& prompt, const std::string& system,
                           const CompletionPieceHandler& on_piece) override {
    auto streamed = ollama::generate_stream(
        client_, prompt, system, std::nullopt, client_.text_model, ollama::resolve_keep_alive(),
        [&](const ollama::GenerateResponse& piece) { return on_piece(piece.response); });
    if (!streamed.ok()) return streamed.error();
    return {};
  }

 private:
  ollama::OllamaClient client_;
};

class OnDemandCompletions final : public AiCompletionSource {
 public:
  Status stream_completion(const std::string& prompt, const std::string& system,
                           const CompletionPieceHandler& on_piece) override {
    return ModelServerCompletions(ollama::get_ollama_client()).stream_completion(prompt, system, on_piece);
  }
};

}  // namespace

std::unique_ptr<AiCompletionSource> make_model_server_completions(ollama::OllamaClient client) {
  return std::make_unique<ModelServerCompletions>(std::move(client));
}

std::unique_ptr<AiCompletionSource> make_model_server_completions_on_demand() {
  return std::make_unique<OnDemandCompletions>();
}

}  // namespace tavrelo::engine
