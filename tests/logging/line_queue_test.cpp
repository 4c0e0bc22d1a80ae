#include "logging/line_queue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrelo::log {
namespace {

PendingLine line(std::string message) {
  return {Clock::WallTime{}, "INFO", "t", std::move(message)};
}

// Records what the writer writes; while closed, the writer waits inside its first write.
class GatedSink {
 public:
  void write(const PendingLine& line) {
    std::unique_lock lock(mutex_);
    writer_ = std::this_thread::get_id();
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    lines_.push_back(line.level + " " + line.target + " " + line.message);
  }
  void wait_until_entered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  void close() {
    std::lock_guard lock(mutex_);
    open_ = false;
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::thread::id writer() {
    std::lock_guard lock(mutex_);
    return writer_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = true;
  bool entered_ = false;
  std::vector<std::string> lines_;
  std::thread::id writer_;
};

TEST(LineQueue, AnotherThreadWritesTheLinesInOrderAndFlushWaitsForThem) {
  GatedSink sink;
  LineQueue queue([&](const PendingLine& l) { sink.write(l); });
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(queue.push(line(std::to_string(i))));
  queue.flush();
  const auto lines = sink.lines();
  ASSERT_EQ(lines.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(lines[i], "INFO t " + std::to_string(i));
  EXPECT_NE(sink.writer(), std::this_thread::get_id());
  EXPECT_EQ(queue.dropped_count(), 0u);
}

// A writer stuck on the disk never holds up a caller: past the capacity lines are dropped and
// counted, and the loss is told once, after the lines that got through.
TEST(LineQueue, AFullQueueDropsLinesAndReportsTheCountOnceThereIsRoom) {
  GatedSink sink;
  sink.close();
  LineQueue queue([&](const PendingLine& l) { sink.write(l); }, 3);
  ASSERT_TRUE(queue.push(line("stuck")));
  sink.wait_until_entered();  // the writer holds "stuck"; the queue is empty again
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(queue.push(line("kept " + std::to_string(i))));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(queue.push(line("lost")));
  EXPECT_EQ(queue.dropped_count(), 5u);
  sink.open();
  queue.flush();
  EXPECT_EQ(sink.lines(),
            (std::vector<std::string>{"INFO t stuck", "INFO t kept 0", "INFO t kept 1", "INFO t kept 2",
                                      "WARN tavrelo_lib::logging 5 log lines dropped"}));
  EXPECT_TRUE(queue.push(line("after")));
  queue.flush();
  EXPECT_EQ(sink.lines().back(), "INFO t after");
  EXPECT_EQ(sink.lines().size(), 6u);  // the drops were told once
}

TEST(LineQueue, GoingAwayWritesWhatIsQueued) {
  GatedSink sink;
  {
    LineQueue queue([&](const PendingLine& l) { sink.write(l); });
    for (int i = 0; i < 50; ++i) queue.push(line("x"));
  }
  EXPECT_EQ(sink.lines().size(), 50u);
}

TEST(LineQueue, FlushWithNothingLoggedReturnsAtOnce) {
  LineQueue queue([](const PendingLine&) { FAIL() << "nothing was pushed"; });
  queue.flush();
}

}  // namespace
}  // namespace tavrelo::log
