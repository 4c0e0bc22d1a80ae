#include "logging/line_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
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
    changed_.notify_all();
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
  // False when `count` lines have not come within a generous bound (a hung writer).
  bool wait_for_lines(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return lines_.size() >= count; });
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

// The clock never moves: only the flush gets the writer going.
TEST(LineQueue, AnotherThreadWritesTheLinesInOrderAndFlushWaitsForThem) {
  GatedSink sink;
  LineQueue queue([&](const PendingLine& l) { sink.write(l); }, LineQueue::kDefaultCapacity,
                  std::make_shared<ManualClock>());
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

// Moves the clock on one write interval at a time, giving the writer a moment to look after each,
// until `done` holds; false when it never does.
template <typename Done>
bool advance_until(ManualClock& clock, Done done) {
  for (int step = 0; step < 100000; ++step) {
    if (done()) return true;
    clock.advance(LineQueue::kWriteInterval);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

// A push never wakes a writer that is still looking on its own: the lines wait for its next
// look. Once it has gone to sleep after a quiet stretch, the next line wakes it.
TEST(LineQueue, TheWriterTakesLinesAtItsNextLookAndSleepsOnlyAfterAQuietStretch) {
  GatedSink sink;
  const auto clock = std::make_shared<ManualClock>();
  LineQueue queue([&](const PendingLine& l) { sink.write(l); }, LineQueue::kDefaultCapacity, clock);
  for (int i = 0; i < 3; ++i) queue.push(line("burst " + std::to_string(i)));
  EXPECT_TRUE(sink.lines().empty());
  ASSERT_TRUE(advance_until(*clock, [&] { return sink.lines().size() == 3; }));
  EXPECT_FALSE(queue.writer_sleeping());

  ASSERT_TRUE(advance_until(*clock, [&] { return queue.writer_sleeping(); }));
  queue.push(line("after the pause"));
  EXPECT_FALSE(queue.writer_sleeping());
  ASSERT_TRUE(advance_until(*clock, [&] { return sink.lines().size() == 4; }));
  EXPECT_EQ(sink.lines().back(), "INFO t after the pause");
}

// A burst that fills half the queue is written at once, before the writer's next look.
TEST(LineQueue, AHalfFullQueueWakesTheWriter) {
  GatedSink sink;
  LineQueue queue([&](const PendingLine& l) { sink.write(l); }, 8, std::make_shared<ManualClock>());
  for (int i = 0; i < 4; ++i) queue.push(line(std::to_string(i)));
  ASSERT_TRUE(sink.wait_for_lines(4));
  EXPECT_EQ(queue.dropped_count(), 0u);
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
