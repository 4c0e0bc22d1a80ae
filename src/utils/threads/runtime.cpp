#include "utils/threads/runtime.h"

#include <map>
#include <thread>

#include "utils/threads/worker_pool.h"

namespace tavrelo::runtime {

AbortHandle::AbortHandle() : flag_(std::make_shared<std::atomic<bool>>(false)) {}

void AbortHandle::abort() const {
  flag_->store(true, std::memory_order_release);
}

bool AbortHandle::aborted() const {
  return flag_->load(std::memory_order_acquire);
}

class Runtime::Impl {
 public:
  Impl(std::size_t workers, std::size_t blocking_workers, std::shared_ptr<Clock> clock)
      : clock_(std::move(clock)),
        workers_(workers, "runtime", [this] { settle(); }),
        blocking_(blocking_workers, "runtime-blocking", [this] { settle(); }),
        timer_thread_([this] { run_timers(); }) {}

  ~Impl() {
    {
      std::lock_guard guard(timer_mutex_);
      stopping_ = true;
      for (auto& [deadline, delayed] : timers_) delayed.handle.abort();
      timers_.clear();
    }
    timer_wake_.notify_all();
    timer_thread_.join();
    workers_.stop();
    blocking_.stop();
  }

  AbortHandle submit(WorkerPool& pool, Task task, AbortHandle handle = {}) {
    {
      std::lock_guard guard(idle_mutex_);
      ++outstanding_;
    }
    if (!pool.submit(std::move(task), handle)) {
      handle.abort();
      settle();
    }
    return handle;
  }

  AbortHandle delay(Clock::Duration after, Task task) {
    AbortHandle handle;
    {
      std::lock_guard guard(timer_mutex_);
      if (stopping_) {
        handle.abort();
        return handle;
      }
      timers_.emplace(clock_->steady_now() + after, Delayed{std::move(task), handle});
      timers_changed_ = true;
    }
    timer_wake_.notify_all();
    return handle;
  }

  void wait_idle() {
    std::unique_lock lock(idle_mutex_);
    idle_.wait(lock, [this] { return outstanding_ == 0; });
  }

  WorkerPool& workers() { return workers_; }
  WorkerPool& blocking() { return blocking_; }

 private:
  struct Delayed {
    Task task;
    AbortHandle handle;
  };

  void settle() {
    std::lock_guard guard(idle_mutex_);
    if (--outstanding_ == 0) idle_.notify_all();
  }

  void run_timers() {
    std::unique_lock lock(timer_mutex_);
    while (!stopping_) {
      timers_changed_ = false;
      if (timers_.empty()) {
        timer_wake_.wait(lock, [this] { return stopping_ || timers_changed_; });
        continue;
      }
      clock_->wait_until(lock, timer_wake_, timers_.begin()->first,
                         [this] { return stopping_ || timers_changed_; });
      if (stopping_) return;
      const auto now = clock_->steady_now();
      std::vector<Delayed> due;
      while (!timers_.empty() && timers_.begin()->first <= now) {
        due.push_back(std::move(timers_.begin()->second));
        timers_.erase(timers_.begin());
      }
      lock.unlock();
      for (auto& delayed : due)
        if (!delayed.handle.aborted()) submit(workers_, std::move(delayed.task), delayed.handle);
      lock.lock();
    }
  }

  std::shared_ptr<Clock> clock_;

  std::mutex idle_mutex_;
  std::condition_variable idle_;
  std::size_t outstanding_ = 0;

  WorkerPool workers_;
  WorkerPool blocking_;

  std::mutex timer_mutex_;
  std::condition_variable timer_wake_;
  std::multimap<Clock::SteadyTime, Delayed> timers_;
  bool timers_changed_ = false;
  bool stopping_ = false;
  std::thread timer_thread_;  // last: starts once everything it uses exists
};

Runtime::Runtime(std::size_t workers, std::size_t blocking_workers, std::shared_ptr<Clock> clock)
    : impl_(std::make_unique<Impl>(workers, blocking_workers, std::move(clock))) {}

Runtime::~Runtime() = default;

AbortHandle Runtime::spawn(Task task) {
  return impl_->submit(impl_->workers(), std::move(task));
}

AbortHandle Runtime::spawn_blocking(Task task) {
  return impl_->submit(impl_->blocking(), std::move(task));
}

AbortHandle Runtime::delay(Clock::Duration after, Task task) {
  return impl_->delay(after, std::move(task));
}

void Runtime::wait_idle() {
  impl_->wait_idle();
}

Runtime& process_runtime() {
  static Runtime runtime;
  return runtime;
}

}  // namespace tavrelo::runtime
