#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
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
//
// Lines come in bursts (one per typed key, a few per expansion), and waking a sleeping thread is
// a system call that also hands the scheduler one more thread to place beside the caller's. So
// while lines keep coming the writer looks at the queue once per `kWriteInterval` on its own, and
// a push wakes it only when it has gone to sleep after `kQuietLooksBeforeSleep` empty looks, when
// the queue is half full, or for a flush.
class LineQueue {
 public:
  static constexpr std::size_t kDefaultCapacity = 8192;
  static constexpr Clock::Duration kWriteInterval = std::chrono::milliseconds(50);
  static constexpr unsigned kQuietLooksBeforeSleep = 40;

  using WriteLine = std::function<void(const PendingLine& line)>;
  // `write` runs on the writer thread only, one line at a time; `clock` times its looks.
  explicit LineQueue(WriteLine write, std::size_t capacity = kDefaultCapacity,
                     std::shared_ptr<Clock> clock = process_clock_handle());
  // Writes what is queued, then ends the writer.
  ~LineQueue();
  LineQueue(const LineQueue&) = delete;
  LineQueue& operator=(const LineQueue&) = delete;

  // Never blocks on the writer: false when the queue is full and the line was dropped.
  bool push(PendingLine line) noexcept;
  // Returns once every line pushed before the call has been written.
  void flush();
  std::uint64_t dropped_count() const;
  // True while the writer waits for a push to wake it (after a quiet stretch).
  bool writer_sleeping() const;

 private:
  void start_writer_locked();
  void run_writer();
  // Waits for the next batch: true when there are lines to write, false when stopping with none.
  bool wait_for_lines(std::unique_lock<std::mutex>& lock);
  // Stopping, or lines with a flush waiting or half the queue taken: the writer goes on without
  // waiting for its next look.
  bool wake_requested() const;
  std::size_t half_capacity() const { return (capacity_ + 1) / 2; }

  const WriteLine write_;
  const std::size_t capacity_;
  const std::shared_ptr<Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable written_;
  std::deque<PendingLine> queue_;
  std::uint64_t pushed_ = 0;         // lines accepted so far
  std::uint64_t written_count_ = 0;  // of those, lines written
  std::uint64_t dropped_ = 0;        // lines refused, in all
  std::uint64_t unreported_drops_ = 0;
  std::size_t flush_waiters_ = 0;
  bool writer_asleep_ = false;  // waiting untimed: only a push or a flush wakes it
  bool stopping_ = false;
  bool writer_failed_ = false;  // no thread: lines are written by their callers
  std::thread writer_;
};

inline constexpr std::string_view kDroppedLinesTarget = "tavrelo_lib::logging";

}  // namespace tavrelo::log
