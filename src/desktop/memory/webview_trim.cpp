#include "desktop/memory/webview_trim.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "utils/log.h"

namespace tavrelo::memory {

bool is_webview_renderer_name(std::string_view exe_name) {
  std::string lower(exe_name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Covers "msedgewebview2" as well.
  return lower.find("webview2") != std::string::npos;
}

std::size_t trim_webview_working_sets(platform::SystemInfo& system, platform::ProcessId own_pid) {
  std::size_t trimmed = 0;
  for (const auto& process : system.processes()) {
    if (process.pid == own_pid || process.parent_pid != own_pid ||
        !is_webview_renderer_name(process.exe_name))
      continue;
    if (system.trim_working_set(process.pid)) ++trimmed;
  }
  if (trimmed > 0) {
    log::info(kMemoryLogTarget, "[MEMORY] Trimmed working set of " + std::to_string(trimmed) +
                                    " WebView2 renderer process(es). Main process untouched.");
  } else {
    log::debug(kMemoryLogTarget, "[MEMORY] No WebView2 renderer processes found to trim.");
  }
  return trimmed;
}

}  // namespace tavrelo::memory
