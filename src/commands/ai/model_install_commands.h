#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// install_ollama_engine, trigger_ollama_signin, trigger_ollama_signout, open_ollama_keys_page,
// get_ollama_auth_status, on model_server_desktop() and ollama::engine_sources().
void register_model_install_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
