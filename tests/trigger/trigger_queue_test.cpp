#include "trigger/trigger_queue.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>

namespace tavrelo::trigger {
namespace {

using namespace std::chrono_literals;

keyboard::BufferSnapshot snapshot(std::string text) {
  return {std::move(text), 0, 0};
}

TEST(TriggerQueue, WhileTheWorkerIsBusyOnlyTheNewestSnapshotIsMatchedNext) {
  std::mutex mutex;
  std::vector<std::string> seen;
  std::promise<void> release_first;
  std::shared_future<void> first_released = release_first.get_future().share();
  std::promise<void> first_started;
  TriggerQueue queue([&](const keyboard::BufferSnapshot& s) {
    {
      std::lock_guard lock(mutex);
      seen.push_back(s.text);
    }
    if (s.text == "busy") {
      first_started.set_value();
      first_released.wait();
    }
  });
  queue.enqueue_trigger(snapshot("busy"));
  first_started.get_future().wait();
  for (const char* text : {"a", "ab", "abc"}) queue.enqueue_trigger(snapshot(text));
  release_first.set_value();
  ASSERT_TRUE(queue.wait_idle(5s));
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen, (std::vector<std::string>{"busy", "abc"}));
}

TEST(TriggerQueue, WhileASnapshotWaitsFurtherPostsNeedNoWakeOfTheirOwn) {
  std::mutex mutex;
  std::vector<std::string> seen;
  std::promise<void> release_first;
  std::shared_future<void> first_released = release_first.get_future().share();
  std::promise<void> first_started;
  TriggerQueue queue([&](const keyboard::BufferSnapshot& s) {
    {
      std::lock_guard lock(mutex);
      seen.push_back(s.text);
    }
    if (s.text == "busy") {
      first_started.set_value();
      first_released.wait();
    }
  });
  queue.enqueue_trigger(snapshot("busy"));
  first_started.get_future().wait();
  EXPECT_TRUE(queue.post_trigger(snapshot("a")));
  EXPECT_FALSE(queue.post_trigger(snapshot("ab")));
  EXPECT_FALSE(queue.post_trigger(snapshot("abc")));
  queue.wake_worker();
  release_first.set_value();
  ASSERT_TRUE(queue.wait_idle(5s));
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen, (std::vector<std::string>{"busy", "abc"}));
  EXPECT_EQ(queue.processed_count(), 4u);
}

TEST(TriggerQueue, AfterTheWorkerEndedTheNextSnapshotStartsANewOneAndIsMatched) {
  std::atomic<int> matched{0};
  TriggerQueue queue([&](const keyboard::BufferSnapshot&) { ++matched; });
  queue.ensure_trigger_worker();
  queue.ensure_trigger_worker();  // a second call starts no second worker
  queue.close_channel();
  queue.enqueue_trigger(snapshot("x"));
  ASSERT_TRUE(queue.wait_idle(5s));
  EXPECT_EQ(matched.load(), 1);
  EXPECT_EQ(queue.processed_count(), 1u);
}

}  // namespace
}  // namespace tavrelo::trigger
