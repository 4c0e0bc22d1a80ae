#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// add_snippet, update_snippet_cmd, duplicate_snippet_cmd, toggle_snippet_enabled,
// toggle_snippet_favorite, delete_snippet_cmd and delete_snippet, and the attachment commands.
void register_snippet_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
