#include "utils/threads/runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace tavrelo::runtime {
namespace {

using namespace std::chrono_literals;

// A one-way signal between threads. The real-time bound only keeps a broken runtime from
// hanging the suite; no test measures time with it.
class Signal {
 public:
  void raise() {
    {
      std::lock_guard guard(mutex_);
      raised_ = true;
    }
    cv_.notify_all();
  }
  bool wait() {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, 10s, [this] { return raised_; });
  }
  bool raised() {
    std::lock_guard guard(mutex_);
    return raised_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool raised_ = false;
};

// Counts events and lets a test wait for a number of them.
class Counter {
 public:
  void add() {
    {
      std::lock_guard guard(mutex_);
      ++count_;
    }
    cv_.notify_all();
  }
  bool wait_for_count(int wanted) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, 10s, [&] { return count_ >= wanted; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int count_ = 0;
};

// Each test declares what its tasks touch before the runtime, so the runtime (and with it every
// task) is gone before those objects are.
class RuntimeTest : public ::testing::Test {
 protected:
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
};

TEST_F(RuntimeTest, SpawnedTasksRunTogetherOnTheWorkers) {
  Counter arrived;
  std::atomic<int> saw_all{0};
  Runtime runtime(3, 1, clock_);
  for (int i = 0; i < 3; ++i) {
    runtime.spawn([&](const AbortHandle&) {
      arrived.add();
      if (arrived.wait_for_count(3)) ++saw_all;
    });
  }
  runtime.wait_idle();
  EXPECT_EQ(saw_all, 3);
}

TEST_F(RuntimeTest, BlockingWorkDoesNotWaitForBusyWorkers) {
  Signal release, blocking_done;
  Runtime runtime(1, 1, clock_);
  runtime.spawn([&](const AbortHandle&) { release.wait(); });
  runtime.spawn_blocking([&](const AbortHandle&) { blocking_done.raise(); });
  EXPECT_TRUE(blocking_done.wait());
  release.raise();
  runtime.wait_idle();
}

TEST_F(RuntimeTest, DelayRunsOnlyOnceTheClockPassesItsDeadline) {
  Signal fired;
  Runtime runtime(2, 1, clock_);
  runtime.delay(300s, [&](const AbortHandle&) { fired.raise(); });
  clock_->advance(299s);
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(fired.raised());
  clock_->advance(1s);
  EXPECT_TRUE(fired.wait());
}

TEST_F(RuntimeTest, DelayedTasksRunInDeadlineOrder) {
  std::mutex order_mutex;
  std::vector<int> order;
  Counter done;
  Runtime runtime(1, 1, clock_);
  for (int seconds : {30, 10, 20}) {
    runtime.delay(std::chrono::seconds(seconds), [&, seconds](const AbortHandle&) {
      std::lock_guard guard(order_mutex);
      order.push_back(seconds);
      done.add();
    });
  }
  clock_->advance(30s);
  ASSERT_TRUE(done.wait_for_count(3));
  std::lock_guard guard(order_mutex);
  EXPECT_EQ(order, (std::vector<int>{10, 20, 30}));
}

TEST_F(RuntimeTest, AbortedDelayNeverRuns) {
  std::atomic<bool> aborted_ran{false};
  Signal later_ran;
  Runtime runtime(1, 1, clock_);
  auto handle = runtime.delay(10s, [&](const AbortHandle&) { aborted_ran = true; });
  runtime.delay(11s, [&](const AbortHandle&) { later_ran.raise(); });
  handle.abort();
  clock_->advance(11s);
  ASSERT_TRUE(later_ran.wait());
  runtime.wait_idle();
  EXPECT_FALSE(aborted_ran);
}

TEST_F(RuntimeTest, AbortedQueuedTaskNeverRunsAndRunningTaskSeesTheAbort) {
  Signal started;
  std::atomic<bool> queued_ran{false};
  Runtime runtime(1, 1, clock_);
  auto running = runtime.spawn([&](const AbortHandle& self) {
    started.raise();
    while (!self.aborted()) std::this_thread::sleep_for(1ms);
  });
  auto queued = runtime.spawn([&](const AbortHandle&) { queued_ran = true; });
  ASSERT_TRUE(started.wait());
  queued.abort();
  running.abort();
  runtime.wait_idle();
  EXPECT_FALSE(queued_ran);
}

TEST_F(RuntimeTest, WaitIdleCoversTasksSpawnedByTasks) {
  Runtime runtime(2, 2, clock_);
  std::atomic<int> finished{0};
  runtime.spawn([&](const AbortHandle&) {
    runtime.spawn_blocking([&](const AbortHandle&) {
      runtime.spawn([&](const AbortHandle&) { ++finished; });
      ++finished;
    });
    ++finished;
  });
  runtime.wait_idle();
  EXPECT_EQ(finished, 3);
}

TEST_F(RuntimeTest, DestructionAbortsPendingAndRunningWork) {
  Signal started;
  std::atomic<bool> delayed_ran{false};
  std::atomic<bool> running_saw_abort{false};
  AbortHandle delayed;
  {
    Runtime runtime(1, 1, clock_);
    runtime.spawn([&](const AbortHandle& self) {
      started.raise();
      while (!self.aborted()) std::this_thread::sleep_for(1ms);
      running_saw_abort = true;
    });
    delayed = runtime.delay(1h, [&](const AbortHandle&) { delayed_ran = true; });
    ASSERT_TRUE(started.wait());
  }
  EXPECT_TRUE(running_saw_abort);
  EXPECT_TRUE(delayed.aborted());
  EXPECT_FALSE(delayed_ran);
}

TEST_F(RuntimeTest, ATaskThatThrowsIsReportedAndTheWorkerGoesOn) {
  std::mutex reported_mutex;
  std::string reported;
  set_task_failure_reporter([&](std::string_view what) {
    std::lock_guard guard(reported_mutex);
    reported = what;
  });
  {
    Signal next_ran;
    Runtime runtime(1, 1, clock_);
    runtime.spawn([](const AbortHandle&) { throw std::runtime_error("task failed"); });
    runtime.spawn([&](const AbortHandle&) { next_ran.raise(); });
    EXPECT_TRUE(next_ran.wait());
  }
  set_task_failure_reporter(nullptr);
  EXPECT_EQ(reported, "task failed");
}

}  // namespace
}  // namespace tavrelo::runtime
