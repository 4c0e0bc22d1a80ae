#pragma once

#include <string>
#include <string_view>

#include "logging/log_manager.h"
#include "utils/clock.h"

namespace tavrelo::log {

// Local time (the TZ of the process) as "YYYY-MM-DD HH:MM:SS.mmm", milliseconds truncated.
std::string format_log_timestamp(Clock::WallTime time);

// "[timestamp] [LEVEL] [target] message\n" with the level upper-cased and the message redacted,
// appended whole to the log file at the time of the process clock, in the calling thread. Without an open
// file the file is reopened once; when that fails the line is dropped. Write errors go to standard error
// only.
void write_log_line(LogManager& logger, std::string_view level, std::string_view target,
                    std::string_view message) noexcept;
// The same for a line stamped `time` (the writer thread's side of LogManager::enqueue_line).
void write_log_line(LogManager& logger, Clock::WallTime time, std::string_view level, std::string_view target,
                    std::string_view message) noexcept;

inline constexpr std::string_view kWriteFailurePrefix = "[LOGGING_ERROR] Failed to write log line: ";

}  // namespace tavrelo::log
