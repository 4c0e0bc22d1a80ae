#pragma once

#include <memory>
#include <string_view>

#include "commands/router/registry.h"
#include "platform/registry.h"
#include "platform/window_manager.h"
#include "utils/result.h"

namespace tavrelo::commands {

inline constexpr std::string_view kNoSystemDesktop = "No desktop to change auto-start on";

// What the system commands act on: the user's settings registry (auto-start) and the windows
// (the application the user works in). Connected once at start-up; until then the auto-start
// changes fail with kNoSystemDesktop, the auto-start check answers false and the context "".
struct SystemDesktop {
  std::shared_ptr<platform::Registry> registry;
  std::shared_ptr<platform::WindowManager> windows;
};
void set_system_desktop(SystemDesktop desktop);

// Deletes the snippets, groups and chat history (all or none), then empties the caches that held
// them: the snippet vectors and the trigger list. A backup restore starts with it.
Status clear_user_data();

// Auto-start, the application in front, and wiping the user's library.
void register_system_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
