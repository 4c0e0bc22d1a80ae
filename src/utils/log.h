#pragma once

#include <string_view>

// The program's direct logging calls. Before the log manager is published they fall back to
// standard error. Never pass typed text, clipboard or snippet content, secrets or tokens: log
// fixed messages with lengths and counts instead.
namespace tavrelo::log {

void line(std::string_view level, std::string_view target, std::string_view message);

inline void error(std::string_view target, std::string_view message) { line("ERROR", target, message); }
inline void warn(std::string_view target, std::string_view message) { line("WARN", target, message); }
inline void info(std::string_view target, std::string_view message) { line("INFO", target, message); }
inline void debug(std::string_view target, std::string_view message) { line("DEBUG", target, message); }
inline void trace(std::string_view target, std::string_view message) { line("TRACE", target, message); }

// Performance records carry this target and begin "[PERF]".
inline constexpr std::string_view kPerfTarget = "tavrelo::perf";

}  // namespace tavrelo::log
