#include "commands/model_server_commands.h"

#include <string>

#include "ollama/client.h"
#include "ollama/models.h"
#include "ollama/server_control.h"
#include "utils/guarded_value.h"
#include "utils/json_writer.h"

namespace tavrelo::commands {

namespace {

GuardedValue<std::shared_ptr<platform::Processes>>& processes_slot() {
  static GuardedValue<std::shared_ptr<platform::Processes>> slot;
  return slot;
}

Result<Json> init_ollama(const CommandCall&) {
  // Held for the whole call, so that processes swapped meanwhile stay alive.
  const std::shared_ptr<platform::Processes> processes = processes_slot().get();
  return Json(std::string(ollama::ensure_ollama_serving(processes.get())));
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

}  // namespace

void set_model_server_processes(std::shared_ptr<platform::Processes> processes) {
  processes_slot().set(std::move(processes));
}

void register_model_server_commands(CommandRegistry& registry) {
  registry.add("init_ollama", init_ollama);
  registry.add("ollama_status", ollama_status);
  registry.add("ollama_models", ollama_models);
  registry.add("ollama_refresh_models", ollama_refresh_models);
}

}  // namespace tavrelo::commands
