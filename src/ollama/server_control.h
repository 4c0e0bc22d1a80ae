#pragma once

#include <string_view>

#include "platform/processes.h"

namespace tavrelo::ollama {

// The server program, found by name on the search path.
inline constexpr std::string_view kServerProgram = "ollama";

// The states ensure_ollama_serving reports.
inline constexpr std::string_view kServerRunning = "Running";
inline constexpr std::string_view kServerStarted = "Started";
inline constexpr std::string_view kServerNotInstalled = "NotInstalled";

// "Running" when the configured server answers; else starts the server program ("ollama serve",
// found by name, left to run by itself) and gives "Started" without waiting for it to answer;
// "NotInstalled" when there is no such program, it cannot start, or there are no `processes`.
// Never fails. Blocking.
std::string_view ensure_ollama_serving(platform::Processes* processes);

}  // namespace tavrelo::ollama
