#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

#include "logging/immortal.h"
#include "logging/log_manager.h"

namespace tavrelo::log {

// Receives the logger once; a second publication is ignored. Reading never locks.
class LoggerCell {
 public:
  constexpr LoggerCell() = default;

  // False (and `logger` untouched in the cell) when a logger was published before.
  bool publish(std::shared_ptr<LogManager> logger);
  // The published logger, or null before publication.
  LogManager* get() const noexcept { return published_.load(std::memory_order_acquire); }

 private:
  std::mutex publish_mutex_;
  std::shared_ptr<LogManager> owner_;
  std::atomic<LogManager*> published_{nullptr};
};

// The process-wide cell, published at start-up before anything else logs.
extern constinit Immortal<LoggerCell> LOGGER;

// The direct logging call on `cell`: the line goes to the published logger's writer thread;
// before publication "[level] [target] message" on standard error, without timestamp,
// upper-casing or redaction.
void log_line(const LoggerCell& cell, std::string_view level, std::string_view target,
              std::string_view message) noexcept;

// Waits until the lines logged through `cell` so far are in the file (at exit, before reading
// the file). Nothing to wait for before publication.
void flush_log(const LoggerCell& cell = *LOGGER);

}  // namespace tavrelo::log
