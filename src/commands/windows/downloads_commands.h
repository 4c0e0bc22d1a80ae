#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The downloads menu's list, insertion, path copy and reveal, and the re-read after the
// downloads-folder setting changed.
void register_downloads_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
