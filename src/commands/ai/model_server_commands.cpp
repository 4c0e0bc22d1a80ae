#include "commands/ai/model_server_commands.h"

#include <string>

#include "commands/ai/model_server_desktop.h"
#include "ollama/client.h"
#include "ollama/model_admin.h"
#include "ollama/models.h"
#include "ollama/pull.h"
#include "ollama/server_control.h"
#include "snippets/snippet_hooks.h"
#include "utils/json_writer.h"

namespace tavrelo::commands {

namespace {

constexpr std::string_view kPullProgressEvent = "ollama-pull-progress";

Result<Json> init_ollama(const CommandCall&) {
  // Held for the whole call, so that a desktop swapped meanwhile stays alive.
  const ModelServerDesktop desktop = model_server_desktop();
  return Json(std::string(ollama::ensure_ollama_serving(desktop.processes.get())));
}

Result<Json> ollama_status(const CommandCall&) {
  return Json(ollama::ping_ollama(ollama::get_ollama_client().base_url));
}

Result<Json> ollama_models(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(auto models, ollama::get_models_cached(ollama::get_ollama_client()));
  return json::write_value(models);
}

// A failed listing leaves the cache as it was.
Result<Json> ollama_refresh_models(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(auto models, ollama::fetch_models(ollama::get_ollama_client()));
  ollama::store_models_cache(models);
  return json::write_value(models);
}

Result<Json> pull_ollama_model(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string model, call.args.required<std::string>("model"));
  TAVRELO_TRY(ollama::pull_model_with_progress(ollama::get_ollama_client(), model, [](const Json& progress) {
    services::emit_all(kPullProgressEvent, progress);
  }));
  return Json(nullptr);
}

Result<Json> delete_ollama_model(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string model, call.args.required<std::string>("model"));
  TAVRELO_TRY(ollama::delete_model(ollama::get_ollama_client(), model));
  return Json(nullptr);
}

Result<Json> unload_ollama_model(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::optional<std::string> model, call.args.optional<std::string>("model"));
  TAVRELO_TRY(ollama::unload_model(ollama::get_ollama_client(), ollama::model_to_unload(model)));
  return Json(nullptr);
}

}  // namespace

void register_model_server_commands(CommandRegistry& registry) {
  registry.add("init_ollama", init_ollama);
  registry.add("ollama_status", ollama_status);
  registry.add("ollama_models", ollama_models);
  registry.add("ollama_refresh_models", ollama_refresh_models);
  registry.add("pull_ollama_model", pull_ollama_model);
  registry.add("delete_ollama_model", delete_ollama_model);
  registry.add("unload_ollama_model", unload_ollama_model);
}

}  // namespace tavrelo::commands
