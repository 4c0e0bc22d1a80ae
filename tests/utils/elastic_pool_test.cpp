#include "utils/threads/elastic_pool.h"

#include <gtest/gtest.h>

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

bool await_threads(const ElasticPool& pool, std::size_t count, std::size_t idle) {
  for (int i = 0; i < 1000 && (pool.threads() != count || pool.idle_threads() != idle); ++i)
    std::this_thread::sleep_for(10ms);
  return pool.threads() == count && pool.idle_threads() == idle;
}

TEST(ElasticPool, StartsAThreadOnlyWhenEveryOtherIsBusy) {
  HeldJobs held;  // outlives the pool, which joins its jobs
  ElasticPool pool(8, 60s, "test-pool");
  for (int i = 0; i < 20; ++i) {
    std::promise<void> done;
    ASSERT_TRUE(pool.submit([&done] { done.set_value(); }));
    done.get_future().wait();
    ASSERT_TRUE(await_threads(pool, 1, 1)) << "jobs one after another need one thread";
  }

  for (int i = 0; i < 5; ++i) pool.submit(held.job(i));
  EXPECT_TRUE(held.await_started(5)) << "a job waited although the pool could start a thread";
  EXPECT_EQ(pool.threads(), 5u);
  held.release();
}

TEST(ElasticPool, JobsBeyondTheLimitWaitForAThread) {
  HeldJobs held;
  ElasticPool pool(2, 60s, "test-pool");
  for (int i = 0; i < 5; ++i) pool.submit(held.job(i));
  ASSERT_TRUE(held.await_started(2));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(held.started().size(), 2u) << "more jobs ran at once than the limit";
  EXPECT_EQ(pool.threads(), 2u);
  held.release();
  EXPECT_TRUE(held.await_started(5));
}

TEST(ElasticPool, IdleThreadsEndAndANewJobStartsOneAgain) {
  HeldJobs held;
  ElasticPool pool(4, 20ms, "test-pool");
  for (int i = 0; i < 3; ++i) pool.submit(held.job(i));
  ASSERT_TRUE(held.await_started(3));
  held.release();
  EXPECT_TRUE(await_threads(pool, 0, 0)) << "idle threads were kept";

  std::promise<void> done;
  ASSERT_TRUE(pool.submit([&done] { done.set_value(); }));
  EXPECT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
}

TEST(ElasticPool, ShutdownRunsTheQueuedJobsInArrivalOrderAndRefusesLaterOnes) {
  std::vector<int> ran;  // one thread: the jobs never overlap
  HeldJobs held;
  ElasticPool pool(1, 60s, "test-pool");
  pool.submit(held.job(0));
  ASSERT_TRUE(held.await_started(1));
  for (int i = 1; i <= 3; ++i) pool.submit([&ran, i] { ran.push_back(i); });
  std::thread closer([&pool] { pool.shutdown(); });
  std::this_thread::sleep_for(20ms);
  held.release();
  closer.join();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pool.threads(), 0u);
  EXPECT_FALSE(pool.submit([&ran] { ran.push_back(4); }));
  EXPECT_EQ(ran.size(), 3u);
}

}  // namespace
}  // namespace tavrelo
