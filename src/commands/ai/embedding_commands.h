#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// semantic_search, hybrid_search.
void register_embedding_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
