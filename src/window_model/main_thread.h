#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <variant>

#include "utils/result.h"

namespace tavrelo::host {

// The queue of work for the main thread. The application's main thread calls `run()`, which
// serves tasks in the order they were posted until `quit()`; other threads hand work over with
// `run_on_main` or `run_on_main_and_wait` (which waits for the answer).
class MainThread {
 public:
  using Task = std::function<void()>;

  MainThread() = default;
  ~MainThread();
  MainThread(const MainThread&) = delete;
  MainThread& operator=(const MainThread&) = delete;

  // Queues `task`; fails once the loop has quit. Tasks posted before `run()` wait for it.
  Status run_on_main(Task task);

  // Runs `fn` on the main thread and returns its value. Called on the main thread itself it
  // runs at once. Fails when the loop has quit, or quits before running it.
  template <typename Fn, typename R = std::invoke_result_t<Fn&>>
  Result<std::conditional_t<std::is_void_v<R>, std::monostate, R>> run_on_main_and_wait(Fn fn);

  // Serves tasks on the calling thread, which becomes the main thread, until `quit()`.
  void run();
  // Serves the tasks queued now on the calling thread and returns how many ran; for
  // single-threaded drivers and tests.
  std::size_t run_pending();
  // Stops `run()` after the task in hand; queued tasks are dropped and later posts fail.
  void quit();

  // Lets another loop (a GUI toolkit's) serve the queue: `wake` is called after every post and
  // after `quit()`, on the posting thread and outside the lock; that loop then calls
  // `run_pending()` on the main thread and stops once `has_quit()`.
  void set_waker(std::function<void()> wake);

  bool is_main_thread() const;
  bool has_quit() const;

 private:
  std::optional<Task> next_task();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> queue_;
  bool quit_ = false;
  std::thread::id main_thread_id_{};
  std::shared_ptr<const std::function<void()>> wake_loop_;  // guarded by `mutex_`; called outside it
};

Error main_thread_stopped_error();

template <typename Fn, typename R>
Result<std::conditional_t<std::is_void_v<R>, std::monostate, R>> MainThread::run_on_main_and_wait(Fn fn) {
  using Value = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
  auto invoke = [&fn]() -> Value {
    if constexpr (std::is_void_v<R>) {
      fn();
      return std::monostate{};
    } else {
      return fn();
    }
  };
  if (is_main_thread()) return invoke();
  auto promise = std::make_shared<std::promise<Value>>();
  std::future<Value> answer = promise->get_future();
  // Only the task owns the promise: when the loop quits first and drops the task, the waiter
  // sees a broken promise, which becomes an error value here.
  TAVRELO_TRY(run_on_main([promise, invoke]() mutable { promise->set_value(invoke()); }));
  promise.reset();
  try {
    return answer.get();
  } catch (const std::future_error&) {
    return main_thread_stopped_error();
  }
}

}  // namespace tavrelo::host
