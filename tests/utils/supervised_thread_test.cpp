#include "utils/threads/supervised_thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tavrelo {
namespace {

using namespace std::chrono_literals;

TEST(SupervisedThread, RunsTheBodyAndLogsItsNormalEnd) {
  std::atomic<bool> ran{false};
  ::testing::internal::CaptureStderr();
  {
    auto thread = spawn_supervised("worker-a", [&](std::stop_token) { ran = true; });
    ASSERT_TRUE(thread.has_value());
  }
  EXPECT_TRUE(ran);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[INFO] [tavrelo_lib::utils::thread_utils] [SUPERVISOR] Thread 'worker-a' completed normally.\n");
}

TEST(SupervisedThread, AStopRequestEndsALongSleep) {
  ManualClock clock;
  std::atomic<bool> slept_through{true};
  ::testing::internal::CaptureStderr();
  {
    auto thread = spawn_supervised("sleeper", [&](std::stop_token stop) {
      slept_through = sleep_unless_stopped(clock, stop, std::chrono::hours(1));
    });
    ASSERT_TRUE(thread.has_value());
    thread->request_stop();
  }
  (void)::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(slept_through);
}

TEST(SupervisedThread, ASleepEndsWhenTheClockMovesOn) {
  ManualClock clock;
  std::atomic<bool> woke{false};
  std::jthread sleeper([&](std::stop_token stop) { woke = sleep_unless_stopped(clock, stop, 30s); });
  while (!woke) {
    clock.advance(30s);
    std::this_thread::sleep_for(1ms);
  }
  sleeper.join();
  EXPECT_TRUE(woke);
}

}  // namespace
}  // namespace tavrelo
