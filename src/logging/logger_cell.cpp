#include "logging/logger_cell.h"

#include <string>

#include "logging/log_writer.h"
#include "logging/stderr_output.h"
#include "utils/log.h"

namespace tavrelo::log {

constinit Immortal<LoggerCell> LOGGER;

bool LoggerCell::publish(std::shared_ptr<LogManager> logger) {
  std::lock_guard guard(publish_mutex_);
  if (!logger || owner_) return false;
  owner_ = std::move(logger);
  published_.store(owner_.get(), std::memory_order_release);
  return true;
}

void log_line(const LoggerCell& cell, std::string_view level, std::string_view target,
              std::string_view message) noexcept {
  if (LogManager* logger = cell.get()) {
    logger->enqueue_line(level, target, message);
    return;
  }
  try {
    std::string line;
    line.reserve(level.size() + target.size() + message.size() + 8);
    line.append("[").append(level).append("] [").append(target).append("] ").append(message).append("\n");
    write_to_stderr(line);
  } catch (...) {
    // Out of memory: the line is dropped.
  }
}

void line(std::string_view level, std::string_view target, std::string_view message) {
  log_line(*LOGGER, level, target, message);
}

void flush_log(const LoggerCell& cell) {
  if (LogManager* logger = cell.get()) logger->flush();
}

}  // namespace tavrelo::log
