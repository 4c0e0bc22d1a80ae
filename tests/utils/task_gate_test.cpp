#include "utils/threads/task_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace tavrelo {
namespace {

TEST(TaskGate, ClosingWaitsForATaskInsideAndTurnsLaterOnesAway) {
  TaskGate gate;
  int runs = 0;
  const auto counted = gate.guard([&runs] { ++runs; });
  counted();
  EXPECT_EQ(runs, 1);

  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::thread inside(gate.guard([&] {
    entered.set_value();
    released.wait();
  }));
  entered.get_future().wait();
  std::atomic<bool> closed{false};
  std::thread closer([&] {
    gate.close();
    closed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(closed.load()) << "close returned while a task was inside";
  release.set_value();
  inside.join();
  closer.join();
  EXPECT_TRUE(closed.load());

  counted();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tavrelo
