#pragma once

#include <memory>

#include "commands/registry.h"
#include "platform/processes.h"

namespace tavrelo::commands {

// Where init_ollama looks for and starts the model server program; until it is set (or when it
// is null) the server counts as not installed.
void set_model_server_processes(std::shared_ptr<platform::Processes> processes);

// init_ollama, ollama_status, ollama_models, ollama_refresh_models, pull_ollama_model,
// delete_ollama_model, unload_ollama_model.
void register_model_server_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
