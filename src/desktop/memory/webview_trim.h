#pragma once

#include <cstddef>
#include <string_view>

#include "platform/system_info.h"

namespace tavrelo::memory {

inline constexpr std::string_view kMemoryLogTarget = "tavrelo_lib::setup::memory";

// True for the executable names of the web views' renderer processes (ASCII case ignored).
bool is_webview_renderer_name(std::string_view exe_name);

// Trims the working set of every web-view renderer process that `own_pid` started, never
// `own_pid` itself; refused trims are skipped. Logs the outcome; the number trimmed.
std::size_t trim_webview_working_sets(platform::SystemInfo& system, platform::ProcessId own_pid);

}  // namespace tavrelo::memory
