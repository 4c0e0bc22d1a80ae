#include "utils/threads/worker_pool.h"

#include <cstdio>
#include <exception>

namespace tavrelo::runtime {

namespace {

std::mutex g_reporter_mutex;
std::function<void(std::string_view)> g_reporter;

}  // namespace

void set_task_failure_reporter(std::function<void(std::string_view what)> reporter) {
  std::lock_guard guard(g_reporter_mutex);
  g_reporter = std::move(reporter);
}

void report_task_failure(const char* what) {
  std::function<void(std::string_view)> reporter;
  {
    std::lock_guard guard(g_reporter_mutex);
    reporter = g_reporter;
  }
  if (reporter) {
    reporter(what);
  } else {
    std::fputs("tavrelo: a runtime task ended with an exception\n", stderr);
  }
}

WorkerPool::WorkerPool(std::size_t threads, std::function<void()> on_settled)
    : on_settled_(std::move(on_settled)), running_(threads == 0 ? 1 : threads) {
  threads_.reserve(running_.size());
  for (std::size_t i = 0; i < running_.size(); ++i) threads_.emplace_back([this, i] { work(i); });
}

WorkerPool::~WorkerPool() {
  stop();
}

bool WorkerPool::submit(Task task, AbortHandle handle) {
  {
    std::lock_guard guard(mutex_);
    if (stopping_) return false;
    queue_.push_back(Job{std::move(task), std::move(handle)});
  }
  wake_.notify_one();
  return true;
}

void WorkerPool::stop() {
  std::deque<Job> dropped;
  {
    std::lock_guard guard(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
    dropped.swap(queue_);
    for (auto& running : running_)
      if (running) running->abort();
  }
  wake_.notify_all();
  for (auto& job : dropped) {
    job.handle.abort();
    on_settled_();
  }
  for (auto& thread : threads_)
    if (thread.joinable()) thread.join();
  threads_.clear();
}

void WorkerPool::work(std::size_t index) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      if (job.handle.aborted()) {
        lock.unlock();
        on_settled_();
        continue;
      }
      running_[index] = job.handle;
    }
    try {
      job.task(job.handle);
    } catch (const std::exception& error) {
      report_task_failure(error.what());
    } catch (...) {
      report_task_failure("unknown exception");
    }
    {
      std::lock_guard guard(mutex_);
      running_[index].reset();
    }
    job = Job{};  // release what the task captured before reporting it settled
    on_settled_();
  }
}

}  // namespace tavrelo::runtime
