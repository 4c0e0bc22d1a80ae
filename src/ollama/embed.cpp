#include "ollama/embed.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "ollama/preferences.h"
#include "ollama/transport.h"

namespace tavrelo::ollama {

namespace {

struct EmbedResponse {
  std::vector<EmbeddingVector> embeddings;
};

std::string embedding_keep_alive() {
  const std::string strategy = read_optional_preference("ai_embedding_strategy").value_or("lazy_idle");
  if (strategy == "on_demand") return "0s";
  if (auto stored = read_optional_preference("ai_keep_alive"); stored && !trim_blank(*stored).empty())
    return *stored;
  return strategy == "balanced" ? "1m" : "5m";
}

// A whole-text signed decimal with an optional sign; nothing for anything else or for n <= 0.
std::optional<std::int64_t> positive_context_size() {
  const auto stored = read_optional_preference("ai_embedding_num_ctx");
  if (!stored || *stored == "default") return std::nullopt;
  std::string_view text = *stored;
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.starts_with('+')) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

}  // namespace tavrelo::ollama

namespace tavrelo::json {

template <>
struct RecordTraits<ollama::EmbedResponse> {
  using R = ollama::EmbedResponse;
  static constexpr std::string_view name = "EmbedResponse";
  static auto fields() { return std::make_tuple(field("embeddings", &R::embeddings)); }
};

}  // namespace tavrelo::json

namespace tavrelo::ollama {

Json build_embed_request(const OllamaClient& client, const std::vector<std::string>& texts) {
  Json body = Json::object();
  body["model"] = client.embed_model;
  body["input"] = texts;
  if (auto num_ctx = positive_context_size()) body["options"] = Json{{"num_ctx", *num_ctx}};
  body["keep_alive"] = embedding_keep_alive();
  return body;
}

Result<std::vector<EmbeddingVector>> embed_texts(const OllamaClient& client, const std::vector<std::string>& texts) {
  TAVRELO_ASSIGN_OR_RETURN(std::string body,
                           call_server(client, "POST", "/api/embed", build_embed_request(client, texts)));
  TAVRELO_ASSIGN_OR_RETURN(EmbedResponse reply, decode_reply<EmbedResponse>(body));
  return std::move(reply.embeddings);
}

}  // namespace tavrelo::ollama
