#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "utils/clock.h"

namespace tavrelo::log {

// One log line as its caller gave it; formatted and redacted by the writer.
struct PendingLine {
  Clock::WallTime time;
  std::string level;
  std::string target;
  std::string message;
};

// Hands log lines to one writer thread, "tavrelo-log-writer", so that no caller waits for the
// disk. The queue is bounded and a full queue drops the line instead of blocking; once there is
// room again the writer reports how many were dropped.
class LineQueue {
 public:
  static constexpr std::size_t kDefaultCapacity = 8192;

  using WriteLine = std::function<void(const PendingLine& line)>;
  // `write` runs on the writer thread only, one line at a time.
  explicit LineQueue(WriteLine write, std::size_t capacity = kDefaultCapacity);
  // Writes what is queued, then ends the writer.
  ~LineQueue();
  LineQueue(const LineQueue&) = delete;
  LineQueue& operator=(const LineQueue&) = delete;

  // Never blocks on the writer: false when the queue is full and the line was dropped.
  bool push(PendingLine line) noexcept;
  // Returns once every line pushed before the call has been written.
  void flush();
  std::uint64_t dropped_count() const;

 private:
  void start_writer_locked();
  void run_writer();

  const WriteLine write_;
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable written_;
  std::deque<PendingLine> queue_;
  std::uint64_t pushed_ = 0;         // lines accepted so far
  std::uint64_t written_count_ = 0;  // of those, lines written
  std::uint64_t dropped_ = 0;        // lines refused, in all
  std::uint64_t unreported_drops_ = 0;
  bool stopping_ = false;
  bool writer_failed_ = false;  // no thread: lines are written by their callers
  std::thread writer_;
};

inline constexpr std::string_view kDroppedLinesTarget = "tavrelo_lib::logging";

}  // namespace tavrelo::log
