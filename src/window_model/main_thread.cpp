#include "window_model/main_thread.h"

namespace tavrelo::host {

Error main_thread_stopped_error() {
  return Error("The main thread has stopped");
}

MainThread::~MainThread() {
  quit();
}

Status MainThread::run_on_main(Task task) {
  std::shared_ptr<const std::function<void()>> wake_loop;
  {
    std::lock_guard guard(mutex_);
    if (quit_) return main_thread_stopped_error();
    queue_.push_back(std::move(task));
    wake_loop = wake_loop_;
  }
  wake_.notify_one();
  if (wake_loop) (*wake_loop)();
  return {};
}

void MainThread::run() {
  {
    std::lock_guard guard(mutex_);
    main_thread_id_ = std::this_thread::get_id();
  }
  while (std::optional<Task> task = next_task()) (*task)();
}

std::size_t MainThread::run_pending() {
  std::deque<Task> batch;
  {
    std::lock_guard guard(mutex_);
    main_thread_id_ = std::this_thread::get_id();
    batch.swap(queue_);
  }
  for (Task& task : batch) task();
  return batch.size();
}

void MainThread::quit() {
  std::deque<Task> dropped;
  std::shared_ptr<const std::function<void()>> wake_loop;
  {
    std::lock_guard guard(mutex_);
    quit_ = true;
    dropped.swap(queue_);
    wake_loop = wake_loop_;
  }
  wake_.notify_all();
  if (wake_loop) (*wake_loop)();
  // `dropped` dies here, outside the lock: waiters of dropped calls see their promise broken.
}

void MainThread::set_waker(std::function<void()> wake) {
  auto shared = wake ? std::make_shared<const std::function<void()>>(std::move(wake)) : nullptr;
  std::lock_guard guard(mutex_);
  wake_loop_ = std::move(shared);
}

bool MainThread::is_main_thread() const {
  std::lock_guard guard(mutex_);
  return main_thread_id_ == std::this_thread::get_id();
}

bool MainThread::has_quit() const {
  std::lock_guard guard(mutex_);
  return quit_;
}

std::optional<MainThread::Task> MainThread::next_task() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
  if (quit_ || queue_.empty()) return std::nullopt;
  Task task = std::move(queue_.front());
  queue_.pop_front();
  return task;
}

}  // namespace tavrelo::host
