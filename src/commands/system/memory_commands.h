#pragma once

#include <memory>
#include <string_view>

#include "commands/router/registry.h"
#include "platform/processes.h"
#include "platform/system_info.h"

namespace tavrelo::commands {

inline constexpr std::string_view kTaskManagerLogTarget = "tavrelo_lib::commands::log_cmds";

// What the memory commands act on: the system's memory and processes, this process among them,
// and the launcher of the task manager. Connected once at start-up; until then memory reads as
// empty, nothing is trimmed and the task manager does not start.
struct MemoryDesktop {
  std::shared_ptr<platform::SystemInfo> system;
  std::shared_ptr<platform::Processes> processes;
  platform::ProcessId own_pid = 0;
};
void set_memory_desktop(MemoryDesktop desktop);

// Trims the web view renderers of the connected desktop; nothing before it is connected.
void trim_connected_webview_working_sets();

// The RAM status for the speech pages, trimming the renderers' memory, and the task manager.
void register_memory_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
