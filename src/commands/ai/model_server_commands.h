#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// init_ollama looks for and starts the server program on model_server_desktop().
// init_ollama, ollama_status, ollama_models, ollama_refresh_models, pull_ollama_model,
// delete_ollama_model, unload_ollama_model.
void register_model_server_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
