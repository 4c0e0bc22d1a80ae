#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "utils/clock.h"

namespace tavrelo::runtime {

// Cancels a spawned or delayed task. Aborting is cooperative for running tasks (they poll
// `aborted()`), and final for tasks that have not started yet: they never run.
class AbortHandle {
 public:
  AbortHandle();
  void abort() const;
  bool aborted() const;

 private:
  std::shared_ptr<std::atomic<bool>> flag_;
};

// The asynchronous runtime: a pool of worker threads for short tasks, a separate pool for
// blocking work (database, files), and delayed tasks timed by a Clock.
class Runtime {
 public:
  explicit Runtime(std::size_t workers = 4, std::size_t blocking_workers = 8,
                   std::shared_ptr<Clock> clock = process_clock_handle());
  // Stops accepting tasks; delayed and queued tasks never run, running ones see `aborted()`;
  // joins every thread.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  using Task = std::function<void(const AbortHandle&)>;

  AbortHandle spawn(Task task);
  AbortHandle spawn_blocking(Task task);
  // Runs `task` on a worker once the clock has moved on by `after`, unless aborted first.
  AbortHandle delay(Clock::Duration after, Task task);

  // Blocks until every queued and running task (not pending delayed ones) has finished.
  void wait_idle();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// A task that ends with an exception does not take its worker down: the exception's text goes
// to this reporter (on the worker thread). Without one, a fixed line goes to standard error.
void set_task_failure_reporter(std::function<void(std::string_view what)> reporter);

// The process-wide runtime, created on first use.
Runtime& process_runtime();

}  // namespace tavrelo::runtime
