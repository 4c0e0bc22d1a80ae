#include "window_model/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tavrelo::host {
namespace {

// Runs the loop on its own thread, as the application's main thread would.
class RunningMainThread : public ::testing::Test {
 protected:
  void SetUp() override {
    loop_ = std::thread([this] { main_.run(); });
  }
  void TearDown() override {
    main_.quit();
    loop_.join();
  }
  MainThread main_;
  std::thread loop_;
};

TEST_F(RunningMainThread, RunsTasksInPostingOrderOnTheMainThread) {
  std::vector<int> order;
  std::thread::id ran_on;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(main_.run_on_main([&order, i] { order.push_back(i); }).ok());
  auto last = main_.run_on_main_and_wait([&] {
    ran_on = std::this_thread::get_id();
    return order.size();
  });
  ASSERT_TRUE(last.ok());
  EXPECT_EQ(*last, 5u);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(ran_on, loop_.get_id());
}

TEST_F(RunningMainThread, WaitingCallFromTheMainThreadRunsInlineInsteadOfDeadlocking) {
  auto outer = main_.run_on_main_and_wait([this] {
    auto inner = main_.run_on_main_and_wait([] { return std::string("inner"); });
    return inner.ok() ? *inner : inner.error_text();
  });
  ASSERT_TRUE(outer.ok());
  EXPECT_EQ(*outer, "inner");
}

TEST(MainThread, AfterQuitDispatchFailsAndWaitersOfDroppedTasksGetAnError) {
  MainThread main;
  std::atomic<bool> waiting{false};
  Result<std::monostate> waited = std::monostate{};
  std::thread waiter([&] {
    waiting = true;
    waited = main.run_on_main_and_wait([] {});  // queued, never served: the loop is not running
  });
  while (!waiting) std::this_thread::yield();
  // The task may or may not be queued yet; either way the waiter must come back with an error.
  main.quit();
  waiter.join();
  ASSERT_FALSE(waited.ok());
  EXPECT_EQ(waited.error_text(), "The main thread has stopped");

  Status late = main.run_on_main([] {});
  ASSERT_FALSE(late.ok());
  EXPECT_EQ(late.error_text(), "The main thread has stopped");
}

TEST(MainThread, RunPendingServesQueuedTasksOnTheCallingThread) {
  MainThread main;
  int ran = 0;
  ASSERT_TRUE(main.run_on_main([&] { ++ran; }).ok());
  ASSERT_TRUE(main.run_on_main([&] { ++ran; }).ok());
  EXPECT_EQ(main.run_pending(), 2u);
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(main.is_main_thread());
  EXPECT_EQ(main.run_pending(), 0u);
}

}  // namespace
}  // namespace tavrelo::host
