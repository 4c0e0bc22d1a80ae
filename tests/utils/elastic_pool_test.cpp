#include "utils/threads/elastic_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrelo {
namespace {

using namespace std::chrono_literals;

// Jobs that report their start and wait until the test lets them all finish.
class HeldJobs {
 public:
  std::function<void()> job(int number) {
    return [this, number] {
      {
        std::lock_guard lock(mutex_);
        started_.push_back(number);
      }
      changed_.notify_all();
      released_.wait();
    };
  }
  bool await_started(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return started_.size() >= count; });
  }
  std::vector<int> started() {
    std::lock_guard lock(mutex_);
    return started_;
  }
  void release() { release_.set_value(); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> started_;
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
};

bool await_threads(const ElasticPool& pool, std::size_t count) {
  for (int i = 0; i < 1000 && pool.threads() != count; ++i) std::this_thread::sleep_for(10ms);
  return pool.threads() == count;
}

TEST(ElasticPool, StartsAThreadOnlyWhenEveryOtherIsBusy) {
  ElasticPool pool(8, 60s, "test-pool");
  for (int i = 0; i < 20; ++i) {
    std::promise<void> done;
    ASSERT_TRUE(pool.submit([&done] { done.set_value(); }));
    done.get_future().wait();
  }
  // The job's thread may still be on its way back to waiting when the next job comes.
  EXPECT_LE(pool.threads(), 2u) << "jobs one after another need no more threads";

  HeldJobs held;
  for (int i = 0; i < 5; ++i) pool.submit(held.job(i));
  EXPECT_TRUE(held.await_started(5)) << "a job waited although the pool could start a thread";
  EXPECT_LE(pool.threads(), 7u);
  held.release();
}

TEST(ElasticPool, JobsBeyondTheLimitWaitAndRunInArrivalOrder) {
  ElasticPool pool(2, 60s, "test-pool");
  HeldJobs held;
  for (int i = 0; i < 5; ++i) pool.submit(held.job(i));
  ASSERT_TRUE(held.await_started(2));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(held.started().size(), 2u) << "more jobs ran at once than the limit";
  EXPECT_EQ(pool.threads(), 2u);
  held.release();
  ASSERT_TRUE(held.await_started(5));
  const std::vector<int> started = held.started();
  EXPECT_EQ(std::vector<int>(started.begin() + 2, started.end()), (std::vector<int>{2, 3, 4}));
}

TEST(ElasticPool, IdleThreadsEndAndANewJobStartsOneAgain) {
  ElasticPool pool(4, 20ms, "test-pool");
  HeldJobs held;
  for (int i = 0; i < 3; ++i) pool.submit(held.job(i));
  ASSERT_TRUE(held.await_started(3));
  held.release();
  EXPECT_TRUE(await_threads(pool, 0)) << "idle threads were kept";

  std::promise<void> done;
  ASSERT_TRUE(pool.submit([&done] { done.set_value(); }));
  EXPECT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
}

TEST(ElasticPool, ShutdownRunsTheQueuedJobsAndRefusesLaterOnes) {
  std::atomic<int> runs{0};
  ElasticPool pool(1, 60s, "test-pool");
  HeldJobs held;
  pool.submit(held.job(0));
  ASSERT_TRUE(held.await_started(1));
  for (int i = 0; i < 3; ++i) pool.submit([&runs] { ++runs; });
  std::thread closer([&pool] { pool.shutdown(); });
  std::this_thread::sleep_for(20ms);
  held.release();
  closer.join();
  EXPECT_EQ(runs.load(), 3);
  EXPECT_EQ(pool.threads(), 0u);
  EXPECT_FALSE(pool.submit([&runs] { ++runs; }));
  EXPECT_EQ(runs.load(), 3);
}

}  // namespace
}  // namespace tavrelo
