#include "utils/threads/background_work.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace tavrelo::runtime {
namespace {

using namespace std::chrono_literals;

class BackgroundWorkTest : public ::testing::Test {
 protected:
  BackgroundWorkTest() { set_process_clock(clock_); }
  ~BackgroundWorkTest() override { set_process_clock(std::make_shared<RealClock>()); }

  // Waits on another thread; the answer is ready once the wait ended.
  std::future<bool> wait_elsewhere() {
    return std::async(std::launch::async, [] { return wait_for_background_work(); });
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
};

TEST_F(BackgroundWorkTest, AWaitEndsWhenTheLastCopyOfTheTicketGoes) {
  EXPECT_TRUE(wait_for_background_work());
  BackgroundTicket ticket = begin_background_work(40s);
  BackgroundTicket copy = ticket;
  auto waited = wait_elsewhere();
  ticket.reset();
  EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout);
  copy.reset();
  ASSERT_EQ(waited.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(waited.get());
}

TEST_F(BackgroundWorkTest, AWaitGivesUpAtTheLongestLimit) {
  BackgroundTicket short_work = begin_background_work(40s);
  BackgroundTicket long_work = begin_background_work(120s);
  auto waited = wait_elsewhere();
  clock_->advance(119s);
  EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout);
  clock_->advance(1s);
  ASSERT_EQ(waited.wait_for(10s), std::future_status::ready);
  EXPECT_FALSE(waited.get());
}

}  // namespace
}  // namespace tavrelo::runtime
