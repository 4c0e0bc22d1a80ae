#include "commands/ai/embedding_commands.h"

#include <cstddef>
#include <string>

#include "ollama/client.h"
#include "embeddings/embed_worker_control.h"
#include "embeddings/embedding_stats.h"
#include "embeddings/hybrid_search.h"
#include "embeddings/re_embed.h"
#include "embeddings/semantic_search.h"
#include "snippets/snippet_hooks.h"

namespace tavrelo::commands {

namespace {

Result<Json> semantic_search(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string query, call.args.required<std::string>("query"));
  TAVRELO_ASSIGN_OR_RETURN(std::uint32_t limit, call.args.required<std::uint32_t>("limit"));
  TAVRELO_ASSIGN_OR_RETURN(auto hits, embeddings::semantic_search_snippets(query, limit));
  Json pairs = Json::array();
  for (const auto& [uuid, score] : hits) pairs.push_back(Json::array({uuid, score}));
  return pairs;
}

Result<Json> hybrid_search(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string query, call.args.required<std::string>("query"));
  TAVRELO_ASSIGN_OR_RETURN(std::uint32_t limit, call.args.required<std::uint32_t>("limit"));
  auto results = embeddings::hybrid_search(ollama::get_ollama_client(), query, limit,
                                           embeddings::default_hybrid_search_services());
  return Json(std::move(results));
}

template <typename T>
Result<T> optional_or(const CommandCall& call, std::string_view key, T fallback) {
  TAVRELO_ASSIGN_OR_RETURN(auto value, call.args.optional<T>(key));
  return value.value_or(fallback);
}

Result<Json> force_re_embed_all(const CommandCall& call) {
  embeddings::ReEmbedOptions options;
  TAVRELO_ASSIGN_OR_RETURN(options.resume, call.args.required<bool>("resume"));
  TAVRELO_ASSIGN_OR_RETURN(options.batch_size, optional_or<std::uint32_t>(call, "batchSize", 1));
  TAVRELO_ASSIGN_OR_RETURN(options.max_tokens, optional_or<std::uint32_t>(call, "maxTokens", 4096));
  TAVRELO_ASSIGN_OR_RETURN(options.partition, optional_or<std::uint32_t>(call, "partition", 0));
  TAVRELO_ASSIGN_OR_RETURN(options.total_partitions, optional_or<std::uint32_t>(call, "totalPartitions", 1));
  TAVRELO_ASSIGN_OR_RETURN(
      auto result, embeddings::force_re_embed_all(options, [](const embeddings::EmbedProgress& progress) {
        services::emit_all("embed_progress", embeddings::to_json(progress));
      }));
  return embeddings::to_json(result);
}

Result<Json> pause_embedding(const CommandCall&) {
  embeddings::embed_paused().store(true);
  return Json(nullptr);
}

Result<Json> resume_embedding(const CommandCall&) {
  embeddings::embed_paused().store(false);
  return Json(nullptr);
}

Result<Json> stop_embedding(const CommandCall&) {
  embeddings::embed_stop().store(true);
  embeddings::embed_paused().store(false);
  return Json(nullptr);
}

Result<Json> get_embedding_status(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const auto status, embeddings::embedding_status());
  return embeddings::to_json(status);
}

Result<Json> get_background_embedding_stats(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const auto stats, embeddings::background_embedding_stats());
  return embeddings::to_json(stats);
}

}  // namespace

void register_embedding_commands(CommandRegistry& registry) {
  registry.add("semantic_search", semantic_search);
  registry.add("hybrid_search", hybrid_search);
  registry.add("force_re_embed_all", force_re_embed_all);
  registry.add("pause_embedding", pause_embedding);
  registry.add("resume_embedding", resume_embedding);
  registry.add("stop_embedding", stop_embedding);
  registry.add("get_embedding_status", get_embedding_status);
  registry.add("get_background_embedding_stats", get_background_embedding_stats);
}

}  // namespace tavrelo::commands
