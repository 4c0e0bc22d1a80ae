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

WorkerPool::WorkerPool(std::size_t threads, std::string thread_name, std::function<void()> on_settled)
    : on_settled_(std::move(on_settled)), threads_(threads, kIdleThreadLifetime, std::move(thread_name)) {}

WorkerPool::~WorkerPool() {
  stop();
}

bool WorkerPool::submit(Task task, AbortHandle handle) {
  Unsettled::iterator entry;
  {
    std::lock_guard guard(mutex_);
    if (stopping_) return false;
    entry = unsettled_.insert(unsettled_.end(), handle);
  }
  const bool queued = threads_.submit([this, task = std::move(task), handle, entry]() mutable {
    run(std::move(task), handle);
    settle(entry);
  });
  if (!queued) {  // a stop came in between
    std::lock_guard guard(mutex_);
    unsettled_.erase(entry);
  }
  return queued;
}

void WorkerPool::stop() {
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
    for (const AbortHandle& handle : unsettled_) handle.abort();
  }
  // The queued tasks are dropped as aborted, each settled on a pool thread.
  threads_.shutdown();
}

void WorkerPool::run(Task task, const AbortHandle& handle) {
  if (handle.aborted()) return;
  try {
    task(handle);
  } catch (const std::exception& error) {
    report_task_failure(error.what());
  } catch (...) {
    report_task_failure("unknown exception");
  }
}  // what the task captured goes here, before it is reported settled

void WorkerPool::settle(Unsettled::iterator entry) {
  {
    std::lock_guard guard(mutex_);
    unsettled_.erase(entry);
  }
  on_settled_();
}

}  // namespace tavrelo::runtime
