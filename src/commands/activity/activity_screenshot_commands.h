#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The activity page's queued screenshots and their thumbnails.
void register_activity_screenshot_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
