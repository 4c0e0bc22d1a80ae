#pragma once

#include <memory>

#include "commands/router/registry.h"
#include "platform/screen_capture.h"

namespace tavrelo::commands {

// The screen the capture commands picture; until it is set (or when it is null) they fail as a
// desktop without monitors to list.
void set_screen_capture(std::shared_ptr<platform::ScreenCapture> capture);

// capture_screen_base64.
void register_capture_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
