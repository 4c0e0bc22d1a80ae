#include "utils/threads/elastic_pool.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "utils/threads/thread_name.h"

namespace tavrelo {

ElasticPool::ElasticPool(std::size_t max_threads, std::chrono::milliseconds idle_lifetime,
                         std::string thread_name)
    : max_threads_(std::max<std::size_t>(max_threads, 1)),
      idle_lifetime_(idle_lifetime),
      thread_name_(std::move(thread_name)) {}

ElasticPool::~ElasticPool() {
  shutdown();
}

bool ElasticPool::submit(std::function<void()> job) {
  std::vector<std::thread> ended;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
    ended = take_ended();
    if (jobs_.size() > idle_ + starting_ && live_ < max_threads_) {
      try {
        threads_.emplace_back([this] { work(); });
        ++starting_;
        ++live_;
      } catch (const std::system_error&) {
        // No thread to be had now: the job waits for one of those running.
      }
    }
  }
  wake_.notify_one();
  for (std::thread& thread : ended) thread.join();
  return true;
}

void ElasticPool::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    threads.swap(threads_);
    ended_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads) thread.join();
}

std::size_t ElasticPool::threads() const {
  std::lock_guard lock(mutex_);
  return live_;
}

std::size_t ElasticPool::idle_threads() const {
  std::lock_guard lock(mutex_);
  return idle_;
}

std::vector<std::thread> ElasticPool::take_ended() {
  std::vector<std::thread> ended;
  for (const std::thread::id id : ended_) {
    const auto found = std::find_if(threads_.begin(), threads_.end(),
                                    [id](const std::thread& thread) { return thread.get_id() == id; });
    if (found == threads_.end()) continue;
    ended.push_back(std::move(*found));
    threads_.erase(found);
  }
  ended_.clear();
  return ended;
}

void ElasticPool::work() {
  name_current_thread(thread_name_);
  std::unique_lock lock(mutex_);
  --starting_;
  for (;;) {
    ++idle_;
    wake_.wait_for(lock, idle_lifetime_, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty()) break;  // idle for the whole lifetime, or shutting down with nothing left
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    job = nullptr;  // what the job captured goes before the thread waits again
    lock.lock();
  }
  --live_;
  // Joined by the next submit; a shutdown joins every thread it finds anyway.
  if (!stopping_) ended_.push_back(std::this_thread::get_id());
}

}  // namespace tavrelo
