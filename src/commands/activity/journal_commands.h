#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The journal page's list, edit and delete of written journals.
void register_journal_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
