#include "logging/log_control.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "logging/log_level.h"
#include "logging/rotation.h"
#include "logging/stderr_output.h"

namespace tavrelo::log {

namespace {

namespace fs = std::filesystem;

// Regular files only: links and folders in the logs folder are left alone.
std::vector<fs::path> regular_files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code status_error;
    if (it->symlink_status(status_error).type() == fs::file_type::regular) files.push_back(it->path());
  }
  return files;
}

std::size_t delete_files(const std::vector<fs::path>& files) {
  std::size_t deleted = 0;
  for (const auto& file : files) {
    std::error_code error;
    if (fs::remove(file, error)) {
      ++deleted;
    } else if (error) {
      write_to_stderr("[LOGGING_ERROR] Failed to remove log file " + file.string() + ": " + error.message() +
                      "\n");
    }
  }
  return deleted;
}

}  // namespace

Status set_log_level(std::string_view level, const LoggerCell& cell) {
  TAVRELO_ASSIGN_OR_RETURN(std::string accepted, parse_log_level(level));
  LogManager* logger = cell.get();
  if (logger == nullptr) return {};
  logger->set_level(accepted);
  logger->enqueue_line("INFO", kLogControlTarget, "Log level dynamically set to " + accepted,
                       LogManager::Admission::kAlways);
  return {};
}

Result<std::size_t> clear_system_logs(const LoggerCell& cell) {
  LogManager* logger = cell.get();
  if (logger == nullptr) return Error(std::string(kLogManagerNotInitialized));
  // Lines queued before the call belong to the file being deleted, not to the new one.
  logger->flush();
  logger->close_file();
  const std::size_t deleted = delete_files(regular_files_in(logger->log_dir()));
  rotate_log_files(*logger);
  logger->enqueue_line("INFO", kLogControlTarget, kLogsClearedLine, LogManager::Admission::kAlways);
  return deleted;
}

}  // namespace tavrelo::log
