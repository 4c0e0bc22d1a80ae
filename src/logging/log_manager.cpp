#include "logging/log_manager.h"

#include <utility>

namespace tavrelo::log {

LogManager::LogManager(std::filesystem::path log_dir)
    : log_dir_(std::move(log_dir)), redactions_(build_redaction_list()) {}

std::string LogManager::level() const {
  std::lock_guard guard(level_mutex_);
  return level_;
}

void LogManager::set_level(std::string level) {
  std::lock_guard guard(level_mutex_);
  level_ = std::move(level);
}

Result<LogManager::AppendOutcome> LogManager::append_line(std::string_view line) {
  std::lock_guard guard(file_mutex_);
  if (!file_) return AppendOutcome::kNoFile;
  TAVRELO_TRY(file_->append(line));
  return AppendOutcome::kWritten;
}

void LogManager::close_file() { replace_file(std::nullopt); }

void LogManager::replace_file(std::optional<LogFile> file) {
  std::optional<LogFile> previous;
  {
    std::lock_guard guard(file_mutex_);
    previous = std::exchange(file_, std::move(file));
  }
  // `previous` is closed here, outside the lock.
}

}  // namespace tavrelo::log
