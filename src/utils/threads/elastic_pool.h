#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrelo {

// How long the program's pools keep a thread that has no work.
inline constexpr std::chrono::seconds kIdleThreadLifetime{30};

// Runs jobs in arrival order on threads that start only when every thread is busy, up to a limit,
// and end after `idle_lifetime` without work. A server sized for its busiest moment then holds
// threads, with their stacks and allocator pages, only while it needs them. Jobs beyond the limit
// wait for a thread.
class ElasticPool {
 public:
  ElasticPool(std::size_t max_threads, std::chrono::milliseconds idle_lifetime, std::string thread_name);
  ~ElasticPool();  // shutdown()
  ElasticPool(const ElasticPool&) = delete;
  ElasticPool& operator=(const ElasticPool&) = delete;

  // False, and the job is dropped, once the pool is shutting down.
  bool submit(std::function<void()> job);

  // Runs the jobs already queued, refuses new ones and joins every thread. Idempotent; not from
  // one of the pool's jobs.
  void shutdown();

  // Threads started and not yet ended, and those of them waiting for a job.
  std::size_t threads() const;
  std::size_t idle_threads() const;

 private:
  void work();
  // Under the lock: hands over the threads that ended on their own, to be joined outside it.
  std::vector<std::thread> take_ended();

  const std::size_t max_threads_;
  const std::chrono::milliseconds idle_lifetime_;
  const std::string thread_name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::size_t idle_ = 0;      // waiting for a job; each takes one of those queued
  std::size_t starting_ = 0;  // started for a queued job, not yet waiting
  std::size_t live_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  std::vector<std::thread::id> ended_;
};

}  // namespace tavrelo
