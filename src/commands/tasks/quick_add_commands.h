#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// tasks_parse_nlp: the quick-add preview of one typed line; needs no database.
void register_quick_add_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
