#include <gtest/gtest.h>

#include <thread>

#include "utils/clock.h"

namespace tavrelo {
namespace {

TEST(ManualClock, WaitEndsWhenAdvancedPastDeadline) {
  ManualClock clock;
  std::mutex mutex;
  std::condition_variable cv;
  bool finished = false;
  const auto deadline = clock.steady_now() + std::chrono::seconds(300);
  std::thread waiter([&] {
    std::unique_lock lock(mutex);
    clock.wait_until(lock, cv, deadline, [] { return false; });
    finished = true;
  });
  clock.advance(std::chrono::seconds(299));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  {
    std::lock_guard guard(mutex);
    EXPECT_FALSE(finished);
  }
  clock.advance(std::chrono::seconds(1));
  waiter.join();
  EXPECT_TRUE(finished);
}

TEST(ManualClock, AdvanceMovesWallAndSteadyTogether) {
  ManualClock clock;
  auto wall = clock.now();
  auto steady = clock.steady_now();
  clock.advance(std::chrono::milliseconds(1500));
  EXPECT_EQ(clock.now() - wall, std::chrono::milliseconds(1500));
  EXPECT_EQ(clock.steady_now() - steady, std::chrono::milliseconds(1500));
}

TEST(RealClock, StartsAtChosenWallTime) {
  auto start = std::chrono::system_clock::time_point{std::chrono::seconds(1'000'000'000)};
  RealClock clock(start);
  auto elapsed = clock.now() - start;
  EXPECT_GE(elapsed, std::chrono::seconds(0));
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

// An hour-long wait on the real clock ends once an advance brings its deadline near; the
// advance moves both times by its amount (no real time is asserted).
TEST(AdvanceableRealClock, AnAdvanceEndsALongWaitAndMovesBothTimes) {
  AdvanceableRealClock clock(std::chrono::system_clock::time_point{std::chrono::seconds(2'000'000'000)});
  const auto wall = clock.now();
  const auto steady = clock.steady_now();
  const auto deadline = steady + std::chrono::hours(1);
  std::mutex mutex;
  std::condition_variable cv;
  std::thread waiter([&] {
    std::unique_lock lock(mutex);
    EXPECT_FALSE(clock.wait_until(lock, cv, deadline, [] { return false; }));
  });
  clock.advance(std::chrono::hours(1));
  waiter.join();
  EXPECT_GE(clock.now() - wall, std::chrono::hours(1));
  EXPECT_GE(clock.steady_now() - steady, std::chrono::hours(1));
}

}  // namespace
}  // namespace tavrelo
