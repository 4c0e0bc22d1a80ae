#pragma once

#include <filesystem>
#include <memory>

#include "logging/log_manager.h"
#include "logging/logger_cell.h"

namespace tavrelo::log {

// Creates the logger for `logs_dir`, rotates and opens its file and publishes it in `cell`
// (ignored when a logger was published before). One-shot modes use this without the banner.
std::shared_ptr<LogManager> open_file_logging(const std::filesystem::path& logs_dir, LoggerCell& cell = *LOGGER);

// Start-up of the file log: creates the logger for `logs_dir`, rotates and opens its file, publishes
// it in `cell` (ignored when a logger was published before) and writes the banner through the cell.
std::shared_ptr<LogManager> start_file_logging(const std::filesystem::path& logs_dir,
                                               LoggerCell& cell = *LOGGER);

inline constexpr std::string_view kBannerTarget = "SYSTEM";

}  // namespace tavrelo::log
