#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "utils/clock.h"

namespace tavrelo::activity {

inline constexpr std::string_view capture_log_file_name = "activity-capture.log";
// Past this size the log moves to "activity-capture.log.1" (replacing an older one) and starts anew.
inline constexpr std::uintmax_t capture_log_rotate_bytes = 1024 * 1024;

struct CaptureLogLine {
  std::string_view event;  // "SKIPPED" or "ENQUEUED"
  std::string_view app;
  std::string_view window_title;
  std::optional<std::string> hash;
  std::optional<std::string> detail;
};

// Appends "[<local time>] <event> | App: <app> | Window: <title hash> | Hash: <hash or N/A> <detail>"
// to the capture log in the activity folder of `data_dir` (a file only its owner can read). The
// title is written as its SHA-256 so that the log never holds what was on screen. Never fails:
// anything that goes wrong leaves the log as it was.
void append_activity_capture_log(const std::filesystem::path& data_dir, Clock::WallTime now,
                                 const CaptureLogLine& line);

}  // namespace tavrelo::activity
