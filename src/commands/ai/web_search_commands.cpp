#include "commands/ai/web_search_commands.h"

#include "database/secret_preferences.h"
#include "services/web_search/web_search.h"
#include "services/web_search/web_search_config.h"

namespace tavrelo::commands {

namespace {

Result<Json> get_web_search_config(const CommandCall&) {
  auto config = web_search::load_web_search_config();
  // The page learns only that a key is stored; saving the mask back keeps it.
  if (config.api_key) config.api_key = std::string(database::kMaskedSecret);
  return json::write_value(config);
}

Result<Json> save_web_search_config(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto config, call.args.required<web_search::WebSearchConfig>("config"));
  TAVRELO_TRY(web_search::save_web_search_config(config));
  return Json(nullptr);
}

Result<Json> execute_web_search(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string query, call.args.required<std::string>("query"));
  TAVRELO_ASSIGN_OR_RETURN(auto provider, call.args.optional<std::string>("provider"));
  TAVRELO_ASSIGN_OR_RETURN(auto max_results, call.args.optional<std::uint64_t>("maxResults"));
  TAVRELO_ASSIGN_OR_RETURN(auto results,
                           web_search::execute_web_search(query, std::move(provider), max_results));
  return web_search::to_json(results);
}

}  // namespace

void register_web_search_commands(CommandRegistry& registry) {
  registry.add("get_web_search_config_cmd", get_web_search_config);
  registry.add("save_web_search_config_cmd", save_web_search_config);
  registry.add("execute_web_search_cmd", execute_web_search);
}

}  // namespace tavrelo::commands
