#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// is_ollama_url_trusted, cancel_ai_generation, generate_snippet_metadata.
void register_ollama_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
