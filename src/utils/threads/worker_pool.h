#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "utils/threads/runtime.h"

namespace tavrelo::runtime {

// A fixed set of threads running queued tasks in order of submission. A task whose handle is
// aborted before it starts is dropped. `on_settled` runs once for every accepted task, after it
// has run or been dropped.
class WorkerPool {
 public:
  using Task = Runtime::Task;

  WorkerPool(std::size_t threads, std::function<void()> on_settled);
  ~WorkerPool();  // stop()
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False (and the task is not kept) once the pool is stopping.
  bool submit(Task task, AbortHandle handle);

  // Refuses new tasks, aborts the queued and the running ones, and joins the threads.
  void stop();

 private:
  struct Job {
    Task task;
    AbortHandle handle;
  };

  void work(std::size_t index);

  std::function<void()> on_settled_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::optional<AbortHandle>> running_;  // per thread
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Reports a task that ended with an exception (see set_task_failure_reporter).
void report_task_failure(const char* what);

}  // namespace tavrelo::runtime
