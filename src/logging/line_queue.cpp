#include "logging/line_queue.h"

#include <system_error>
#include <utility>
#include <vector>

#include "utils/threads/thread_name.h"

namespace tavrelo::log {

LineQueue::LineQueue(WriteLine write, std::size_t capacity, std::shared_ptr<Clock> clock)
    : write_(std::move(write)), capacity_(capacity), clock_(std::move(clock)) {}

LineQueue::~LineQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  if (writer_.joinable()) writer_.join();
}

void LineQueue::start_writer_locked() {
  if (writer_.joinable() || writer_failed_) return;
  try {
    writer_ = std::thread([this] {
      name_current_thread("tavrelo-log-writer");
      run_writer();
    });
  } catch (const std::system_error&) {
    writer_failed_ = true;
  }
}

bool LineQueue::push(PendingLine line) noexcept {
  try {
    std::unique_lock lock(mutex_);
    start_writer_locked();
    if (writer_failed_) {
      // Without a writer the caller writes, one at a time, rather than lose every line.
      ++pushed_;
      write_(line);
      ++written_count_;
      return true;
    }
    if (queue_.size() >= capacity_) {
      ++dropped_;
      ++unreported_drops_;
      return false;
    }
    queue_.push_back(std::move(line));
    ++pushed_;
    const bool wake = writer_asleep_ || queue_.size() == half_capacity();
    writer_asleep_ = false;
    lock.unlock();
    if (wake) work_.notify_one();
    return true;
  } catch (...) {
    // Out of memory: the line is dropped; logging never fails its caller.
    return false;
  }
}

void LineQueue::flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = pushed_;
  if (written_count_ >= target || !writer_.joinable()) return;
  ++flush_waiters_;
  work_.notify_one();
  written_.wait(lock, [&] { return written_count_ >= target || !writer_.joinable(); });
  --flush_waiters_;
}

std::uint64_t LineQueue::dropped_count() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

bool LineQueue::writer_sleeping() const {
  std::lock_guard lock(mutex_);
  return writer_asleep_;
}

bool LineQueue::wake_requested() const {
  return stopping_ || (!queue_.empty() && (flush_waiters_ > 0 || queue_.size() >= half_capacity()));
}

bool LineQueue::wait_for_lines(std::unique_lock<std::mutex>& lock) {
  unsigned quiet_looks = 0;
  for (;;) {
    if (wake_requested()) return !queue_.empty();
    if (quiet_looks == kQuietLooksBeforeSleep) {
      writer_asleep_ = true;
      work_.wait(lock, [this] { return !writer_asleep_ || wake_requested(); });
      writer_asleep_ = false;
      quiet_looks = 0;
      continue;
    }
    clock_->wait_for(lock, work_, kWriteInterval, [this] { return wake_requested(); });
    if (!queue_.empty()) return true;
    ++quiet_looks;
  }
}

void LineQueue::run_writer() {
  std::deque<PendingLine> batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!wait_for_lines(lock)) break;  // stopping, with everything written
    std::swap(batch, queue_);
    const std::uint64_t drops = std::exchange(unreported_drops_, 0);
    lock.unlock();
    for (const PendingLine& line : batch) write_(line);
    if (drops > 0) {
      // The queue has room again: the loss is told once, after the lines that got through.
      try {
        write_({process_clock().now(), "WARN", std::string(kDroppedLinesTarget),
                std::to_string(drops) + " log lines dropped"});
      } catch (...) {
      }
    }
    const std::size_t count = batch.size();
    batch.clear();
    lock.lock();
    written_count_ += count;
    written_.notify_all();
  }
  written_.notify_all();
}

}  // namespace tavrelo::log
