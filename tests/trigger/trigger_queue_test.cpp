#include "trigger/trigger_queue.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>

namespace tavrelo::trigger {
namespace {

using namespace std::chrono_literals;

keyboard::BufferSnapshot snapshot(std::string text) {
  return {std::move(text), 0, 0};
}

// A queue whose worker is held inside the snapshot "busy" until `release`, recording what it
// matched.
class BusyWorker {
 public:
  BusyWorker()
      : released_(release_.get_future().share()), queue_([this](const keyboard::BufferSnapshot& s) {
          {
            std::lock_guard lock(mutex_);
            seen_.push_back(s.text);
          }
          if (s.text == "busy") {
            started_.set_value();
            released_.wait();
          }
        }) {
    queue_.enqueue_trigger(snapshot("busy"));
    started_.get_future().wait();
  }
  ~BusyWorker() {
    if (!released_once_) release_.set_value();
  }

  TriggerQueue& queue() { return queue_; }
  void release() {
    released_once_ = true;
    release_.set_value();
  }
  std::vector<std::string> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> seen_;
  std::promise<void> release_;
  std::shared_future<void> released_;
  std::promise<void> started_;
  bool released_once_ = false;
  TriggerQueue queue_;  // last: its worker uses the members above
};

TEST(TriggerQueue, WhileTheWorkerIsBusyOnlyTheNewestSnapshotIsMatchedNext) {
  BusyWorker busy;
  for (const char* text : {"a", "ab", "abc"}) busy.queue().enqueue_trigger(snapshot(text));
  busy.release();
  ASSERT_TRUE(busy.queue().wait_idle(5s));
  EXPECT_EQ(busy.seen(), (std::vector<std::string>{"busy", "abc"}));
}

TEST(TriggerQueue, WhileASnapshotWaitsFurtherPostsNeedNoWakeOfTheirOwn) {
  BusyWorker busy;
  TriggerQueue& queue = busy.queue();
  EXPECT_TRUE(queue.post_trigger(snapshot("a")));
  EXPECT_FALSE(queue.post_trigger(snapshot("ab")));
  EXPECT_FALSE(queue.post_trigger(snapshot("abc")));
  queue.wake_worker();
  busy.release();
  ASSERT_TRUE(queue.wait_idle(5s));
  EXPECT_EQ(busy.seen(), (std::vector<std::string>{"busy", "abc"}));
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

// The worker is detached: a queue destroyed as its worker leaves must not be touched by it
// afterwards (the sanitizer builds see such a touch; a plain build may crash now and then).
TEST(TriggerQueue, DestroyingTheQueueWhileItsWorkerLeavesIsSafe) {
  for (int round = 0; round < 50; ++round) {
    std::atomic<int> matched{0};
    auto queue = std::make_unique<TriggerQueue>([&](const keyboard::BufferSnapshot&) { ++matched; });
    queue->enqueue_trigger(snapshot("x"));
    ASSERT_TRUE(queue->wait_idle(5s));
    queue.reset();
    EXPECT_EQ(matched.load(), 1);
  }
}

}  // namespace
}  // namespace tavrelo::trigger
