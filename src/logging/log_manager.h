#pragma once

// Room src/logging: the log file. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "logging/line_queue.h"
#include "logging/log_file.h"
#include "logging/log_level.h"
#include "logging/redaction.h"
#include "utils/result.h"

namespace tavrelo::log {

inline constexpr std::string_view kLogFileName = "tavrelo.log";

// The program's log: its folder, the redaction rules compiled once, and the open log file. Shared by
// reference counting; see write_log_line and rotate_log_files for how lines reach the file.
class LogManager {
 public:
  enum class AppendOutcome { kWritten, kNoFile };

  explicit LogManager(std::filesystem::path log_dir);
  LogManager(const LogManager&) = delete;
  LogManager& operator=(const LogManager&) = delete;

  const std::filesystem::path& log_dir() const { return log_dir_; }
  std::filesystem::path log_file_path() const { return log_dir_ / kLogFileName; }
  const RedactionList& redactions() const { return redactions_; }

  // The level text reported and set by the log commands ("INFO" at start, never stored on disk).
  // Lines above it are dropped before they are queued; see admits().
  std::string level() const;
  // `level` is an accepted level text (parse_log_level); any other text admits every line.
  void set_level(std::string level);
  // Whether a line of `level` (any letter case) passes the current level. Level texts outside
  // the five ranked ones always pass.
  bool admits(std::string_view level) const noexcept;

  // The log lock covers only these three: the whole-line append and the swaps of the file handle.
  Result<AppendOutcome> append_line(std::string_view line);
  // Closes the file the logger holds, if any.
  void close_file();
  // Keeps `file` (or none), closing the file held before.
  void replace_file(std::optional<LogFile> file);

  enum class Admission { kByLevel, kAlways };
  // The callers' side: the line is stamped now and written by the writer thread (see LineQueue);
  // never waits for the disk. kAlways is for the log's own record of level changes and clearing,
  // which must reach the file whatever the level.
  void enqueue_line(std::string_view level, std::string_view target, std::string_view message,
                    Admission admission = Admission::kByLevel) noexcept;
  // Returns once every line enqueued before the call is in the file.
  void flush();
  std::uint64_t dropped_lines() const { return queue_.dropped_count(); }

 private:
  const std::filesystem::path log_dir_;
  const RedactionList redactions_;

  std::mutex file_mutex_;
  std::optional<LogFile> file_;

  mutable std::mutex level_mutex_;
  std::string level_{kDefaultLogLevel};
  // Read by every caller that logs, so without the level lock.
  std::atomic<Verbosity> admitted_{admitted_verbosity(kDefaultLogLevel)};

  // Last: its writer ends, with every queued line written, before the file goes.
  LineQueue queue_;
};

}  // namespace tavrelo::log
