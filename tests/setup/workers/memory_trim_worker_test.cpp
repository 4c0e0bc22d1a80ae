#include "setup/workers/memory_trim_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;

// Gives the worker a moment of real time to act on what the clock did.
void settle() {
  std::this_thread::sleep_for(20ms);
}

TEST(MemoryTrimWorker, TrimsEveryHalfHourOnTheClockNotAtStartAndAStopEndsTheWait) {
  ManualClock clock;
  std::atomic<int> trims{0};
  std::jthread worker([&](std::stop_token stop) { run_memory_trim_worker(clock, stop, [&] { ++trims; }); });
  settle();
  clock.advance(kMemoryTrimInterval - 1s);
  settle();
  EXPECT_EQ(trims, 0);
  // The bound only keeps a broken worker from hanging the suite.
  for (int i = 0; i < 10000 && trims < 2; ++i) {
    clock.advance(kMemoryTrimInterval);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_GE(trims, 2);
  worker.request_stop();
  worker.join();
  const int after_stop = trims;
  clock.advance(kMemoryTrimInterval);
  settle();
  EXPECT_EQ(trims, after_stop);
}

}  // namespace
}  // namespace tavrelo::setup
