#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The nine privacy blur commands; they run inline on the delivering thread.
void register_blur_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
