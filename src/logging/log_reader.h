#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logging/logger_cell.h"
#include "utils/json.h"

namespace tavrelo::log {

// One line of a log file read back into its fields.
struct LogEntry {
  std::string timestamp;
  std::string level;
  std::string target;
  std::string message;

  bool operator==(const LogEntry&) const = default;
};

// {"timestamp", "level", "target", "message"} in that order.
Json to_json(const LogEntry& entry);
Json to_json(const std::vector<LogEntry>& entries);

inline constexpr std::uint64_t kDefaultLogReadLimit = 300;
// Lines that do not parse (the continuation lines of a multi-line message) come back with this
// target, level "ERROR" and the reading time, and pass every filter.
inline constexpr std::string_view kRawLineTarget = "RAW_TRACE";
inline constexpr std::string_view kCrashLogName = "crash.log";
inline constexpr std::string_view kDatabaseErrorLogName = "db_error.log";

struct LogQuery {
  std::optional<std::string> file_name;     // only its last component; "tavrelo.log" by default
  std::optional<std::string> filter_level;  // upper-cased, then equal to the entry's level; "ALL" for any
  std::optional<std::string> scope;         // contained in the target, letter case ignored; "all" for any
  std::optional<std::uint64_t> limit;       // the newest passing entries; 300 by default, 0 counts as 1
  std::optional<std::string> search;        // contained in the message, else the target, case ignored
};

// The file a query names: "crash.log" and "db_error.log" in the data folder (the parent of
// `log_dir`), any other name in `log_dir`. A name is cut to its last component, so no other
// folder can be reached; one without a usable last component reads "tavrelo.log".
std::filesystem::path log_file_for(const std::filesystem::path& log_dir,
                                   const std::optional<std::string>& file_name);

// The passing entries of the file, oldest first; an unreadable file gives none. Invalid UTF-8
// is read with replacement characters. Text is compared with ASCII letter case folded.
std::vector<LogEntry> read_system_logs(const std::filesystem::path& log_dir, const LogQuery& query);
// The same entries from a text already read (one line per entry, "\r\n" accepted).
std::vector<LogEntry> filter_log_text(std::string_view text, const LogQuery& query);

// Through the logger published in `cell`; none before publication.
std::vector<LogEntry> read_system_logs(const LogQuery& query, const LoggerCell& cell = *LOGGER);

}  // namespace tavrelo::log
