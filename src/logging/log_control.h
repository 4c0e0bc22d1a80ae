#pragma once

#include <cstddef>
#include <string_view>

#include "logging/logger_cell.h"
#include "utils/result.h"

namespace tavrelo::log {

inline constexpr std::string_view kLogControlTarget = "SYSTEM";
inline constexpr std::string_view kLogManagerNotInitialized = "Log manager not initialized";
inline constexpr std::string_view kLogsClearedLine = "System logs were cleared by user demand";

// Accepts ERROR, WARN, INFO, DEBUG, TRACE or ALL in any letter case. With a published logger the
// level takes effect at once for every later line (it is not kept across runs), and the change
// is logged; before publication a valid level does nothing.
Status set_log_level(std::string_view level, const LoggerCell& cell = *LOGGER);

// Closes the log file, deletes every regular file in the logs folder (crash.log and db_error.log
// in the data folder stay), reopens the log and logs that it was cleared. The count of deleted
// files; a file that cannot be deleted is reported on standard error and not counted.
Result<std::size_t> clear_system_logs(const LoggerCell& cell = *LOGGER);

}  // namespace tavrelo::log
