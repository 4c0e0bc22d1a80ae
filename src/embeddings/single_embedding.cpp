#include "embeddings/single_embedding.h"

#include "core/tokenizer/token_counter.h"
#include "ollama/embed.h"
#include "ollama/transport.h"

namespace tavrelo::embeddings {

namespace {

std::optional<EmbeddingVector> first_vector(std::vector<EmbeddingVector> vectors) {
  if (vectors.empty()) return std::nullopt;
  return std::move(vectors.front());
}

}  // namespace

Result<SingleEmbedding> embed_single_text(const ollama::OllamaClient& client, const std::string& text,
                                          const std::function<void(const Error&)>& on_refused) {
  auto own = ollama::embed_texts(client, {text});
  if (own.ok()) return SingleEmbedding{first_vector(std::move(own).value()), false};
  if (!ollama::is_status_error(own.error())) return own.error();
  if (on_refused) on_refused(own.error());
  TAVRELO_ASSIGN_OR_RETURN(auto fallback, ollama::embed_texts(client, {std::string(kFallbackText)}));
  return SingleEmbedding{first_vector(std::move(fallback)), true};
}

Result<std::vector<EmbeddingVector>> embed_batch(const ollama::OllamaClient& client,
                                                 const std::vector<std::string>& texts,
                                                 std::size_t max_tokens) {
  std::vector<std::string> cut;
  cut.reserve(texts.size());
  for (const auto& text : texts) cut.push_back(tokenizer::truncate_tokens_or_keep(text, max_tokens));
  return ollama::embed_texts(client, cut);
}

}  // namespace tavrelo::embeddings
