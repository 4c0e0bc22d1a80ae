#include "logging/log_manager.h"

#include <utility>

#include "logging/log_writer.h"

namespace tavrelo::log {

LogManager::LogManager(std::filesystem::path log_dir)
    : log_dir_(std::move(log_dir)),
      redactions_(build_redaction_list()),
      queue_([this](const PendingLine& line) {
        write_log_line(*this, line.time, line.level, line.target, line.message);
      }) {}

std::string LogManager::level() const {
  std::lock_guard guard(level_mutex_);
  return level_;
}

void LogManager::set_level(std::string level) {
  std::lock_guard guard(level_mutex_);
  admitted_.store(admitted_verbosity(level), std::memory_order_relaxed);
  level_ = std::move(level);
}

bool LogManager::admits(std::string_view level) const noexcept {
  const auto verbosity = line_verbosity(level);
  return !verbosity || *verbosity <= admitted_.load(std::memory_order_relaxed);
}

Result<LogManager::AppendOutcome> LogManager::append_line(std::string_view line) {
  std::lock_guard guard(file_mutex_);
  if (!file_) return AppendOutcome::kNoFile;
  TAVRELO_TRY(file_->append(line));
  return AppendOutcome::kWritten;
}

void LogManager::enqueue_line(std::string_view level, std::string_view target, std::string_view message,
                              Admission admission) noexcept {
  if (admission == Admission::kByLevel && !admits(level)) return;
  try {
    queue_.push({process_clock().now(), std::string(level), std::string(target), std::string(message)});
  } catch (...) {
    // Out of memory: the line is dropped.
  }
}

void LogManager::flush() {
  queue_.flush();
}

void LogManager::close_file() {
  replace_file(std::nullopt);
}

void LogManager::replace_file(std::optional<LogFile> file) {
  std::optional<LogFile> previous;
  {
    std::lock_guard guard(file_mutex_);
    previous = std::exchange(file_, std::move(file));
  }
  // `previous` is closed here, outside the lock.
}

}  // namespace tavrelo::log
