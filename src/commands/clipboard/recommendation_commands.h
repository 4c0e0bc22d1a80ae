#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// Listing and dismissing snippet recommendations; both run inline on the delivering thread.
void register_recommendation_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
