#include <gtest/gtest.h>

#include <thread>

#include "platform/sim_fixture.h"

namespace tavrelo::platform::tests {
namespace {

using std::chrono::milliseconds;

class MessageQueueTest : public SimFixture {
 protected:
  std::unique_ptr<MessageQueue> open() {
    auto queue = platform_->messaging().open_queue();
    EXPECT_TRUE(queue.ok());
    return std::move(queue).value();
  }
};

TEST_F(MessageQueueTest, PostedMessagesArriveInOrderWithTheirParameters) {
  auto queue = open();
  auto& messaging = platform_->messaging();
  EXPECT_EQ(queue->thread_id(), messaging.current_thread_id());
  ASSERT_TRUE(messaging.post_thread_message(queue->thread_id(), {msg::kApp + 1, 7, -3}));
  ASSERT_TRUE(messaging.post_thread_message(queue->thread_id(), {msg::kApp + 3, 0, 0}));
  EXPECT_EQ(queue->wait(milliseconds(0)), WaitOutcome::message_available);
  EXPECT_EQ(queue->get(), (Message{msg::kApp + 1, 7, -3}));
  EXPECT_EQ(queue->peek(), (Message{msg::kApp + 3, 0, 0}));
  EXPECT_EQ(queue->peek(), std::nullopt);
}

TEST_F(MessageQueueTest, PostsFailForThreadsWithoutAnOpenQueue) {
  auto& messaging = platform_->messaging();
  EXPECT_FALSE(messaging.post_thread_message(0, {msg::kApp}));
  auto queue = open();
  const ThreadId id = queue->thread_id();
  EXPECT_FALSE(messaging.open_queue().ok()) << "a second queue on the same thread";
  queue.reset();
  EXPECT_FALSE(messaging.post_thread_message(id, {msg::kApp}));
  EXPECT_TRUE(messaging.open_queue().ok()) << "the thread may open a queue again";
}

TEST_F(MessageQueueTest, WaitTimesOutOnlyWhenTheClockPassesTheTimeout) {
  auto queue = open();
  std::atomic<bool> done{false};
  WaitOutcome outcome = WaitOutcome::message_available;
  std::thread waiter([&] {
    auto own = platform_->messaging().open_queue();
    outcome = (*own)->wait(milliseconds(30000));
    done = true;
  });
  std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(done) << "real time alone must not end a wait on the manual clock";
  clock_->advance(milliseconds(30000));
  waiter.join();
  EXPECT_EQ(outcome, WaitOutcome::timed_out);
}

TEST_F(MessageQueueTest, TimersFireOnTheClockAfterPostedMessagesAndRepeatUntilKilled) {
  auto queue = open();
  queue->set_timer(1, milliseconds(150));
  EXPECT_EQ(queue->peek(), std::nullopt);
  clock_->advance(milliseconds(149));
  EXPECT_EQ(queue->peek(), std::nullopt);
  clock_->advance(milliseconds(1));
  platform_->messaging().post_thread_message(queue->thread_id(), {msg::kApp});
  EXPECT_EQ(queue->get().id, msg::kApp) << "posted messages come before timer messages";
  EXPECT_EQ(queue->get(), (Message{msg::kTimer, 1, 0}));
  EXPECT_EQ(queue->peek(), std::nullopt);
  clock_->advance(milliseconds(150));
  EXPECT_EQ(queue->peek(), (Message{msg::kTimer, 1, 0}));
  // Setting the timer again restarts its period.
  clock_->advance(milliseconds(100));
  queue->set_timer(1, milliseconds(150));
  clock_->advance(milliseconds(100));
  EXPECT_EQ(queue->peek(), std::nullopt);
  EXPECT_TRUE(queue->kill_timer(1));
  clock_->advance(milliseconds(500));
  EXPECT_EQ(queue->peek(), std::nullopt);
  EXPECT_FALSE(queue->kill_timer(1));
}

TEST_F(MessageQueueTest, GetBlocksUntilATimerFallsDue) {
  auto queue = open();
  queue->set_timer(9, milliseconds(500));
  std::thread advancer([&] {
    std::this_thread::sleep_for(milliseconds(10));
    clock_->advance(milliseconds(500));
  });
  EXPECT_EQ(queue->get(), (Message{msg::kTimer, 9, 0}));
  advancer.join();
}

}  // namespace
}  // namespace tavrelo::platform::tests
