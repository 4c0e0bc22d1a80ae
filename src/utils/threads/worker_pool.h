#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>

#include "utils/threads/elastic_pool.h"
#include "utils/threads/runtime.h"

namespace tavrelo::runtime {

// Threads, started as needed up to a limit, running queued tasks in order of submission. A task
// whose handle is aborted before it starts is dropped. `on_settled` runs once for every accepted
// task, after it has run or been dropped, and after what the task captured has been released.
class WorkerPool {
 public:
  using Task = Runtime::Task;

  WorkerPool(std::size_t threads, std::string thread_name, std::function<void()> on_settled);
  ~WorkerPool();  // stop()
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False (and the task is not kept) once the pool is stopping.
  bool submit(Task task, AbortHandle handle);

  // Refuses new tasks, aborts the queued and the running ones, and joins the threads.
  void stop();

 private:
  using Unsettled = std::list<AbortHandle>;

  void run(Task task, const AbortHandle& handle);
  void settle(Unsettled::iterator entry);

  std::function<void()> on_settled_;
  std::mutex mutex_;
  Unsettled unsettled_;  // the handles of the accepted tasks, aborted on stop
  bool stopping_ = false;
  ElasticPool threads_;  // last: its jobs use the members above
};

// Reports a task that ended with an exception (see set_task_failure_reporter).
void report_task_failure(const char* what);

}  // namespace tavrelo::runtime
