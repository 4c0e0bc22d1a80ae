#include "setup/workers/alignment_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include "database/shared_connection.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;

std::size_t count_of(const std::string& text, const std::string& line) {
  std::size_t count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
    ++count;
  return count;
}

TEST(AlignmentWorker, EachHourOnTheClockLogsThePassBeforeItsWorkAndAStopEndsTheWait) {
  ManualClock clock;
  std::atomic<int> passes{0};
  ::testing::internal::CaptureStderr();
  {
    std::jthread worker([&](std::stop_token stop) { run_alignment_worker(clock, stop, [&] { ++passes; }); });
    // The bound only keeps a broken worker from hanging the suite.
    for (int i = 0; i < 10000 && passes < 2; ++i) {
      clock.advance(kAlignmentInterval);
      std::this_thread::sleep_for(1ms);
    }
    worker.request_stop();
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_GE(passes, 2);
  EXPECT_EQ(count_of(log,
                     "[INFO] [tavrelo_lib::setup::workers] [DPAPI Worker] Running background encryption "
                     "alignment...\n"),
            static_cast<std::size_t>(passes.load()));
}

TEST(AlignmentWorker, ThePassWaitsForATransactionInProgressAndNeedsNoReadyStorage) {
  touch_shared_connection();  // an empty slot: returns at once

  Result<database::Connection> opened = database::Connection::open(":memory:");
  ASSERT_TRUE(opened.ok());
  database::shared_connection().publish(std::move(opened).value());
  std::promise<void> holding;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::jthread holder([&] {
    (void)database::shared_connection().with_connection([&](database::Connection&) -> Status {
      holding.set_value();
      released.wait();
      return {};
    });
  });
  holding.get_future().wait();
  std::atomic<bool> touched{false};
  std::jthread toucher([&] {
    touch_shared_connection();
    touched = true;
  });
  // A chance for a pass that ignored the lock to finish; no time is measured.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(touched);
  release.set_value();
  toucher.join();
  EXPECT_TRUE(touched);
  holder.join();
  database::shared_connection().clear();
}

}  // namespace
}  // namespace tavrelo::setup
