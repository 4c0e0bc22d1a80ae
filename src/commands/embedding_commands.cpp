#include "commands/embedding_commands.h"

#include <cstddef>
#include <string>

#include "ollama/client.h"
#include "services/embeddings/hybrid_search.h"
#include "services/embeddings/semantic_search.h"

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

}  // namespace

void register_embedding_commands(CommandRegistry& registry) {
  registry.add("semantic_search", semantic_search);
  registry.add("hybrid_search", hybrid_search);
}

}  // namespace tavrelo::commands
