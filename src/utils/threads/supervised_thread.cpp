#include "utils/threads/supervised_thread.h"

#include <cxxabi.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>

#include "utils/log.h"
#include "utils/threads/thread_name.h"

namespace tavrelo {

namespace {
constexpr std::string_view kTarget = "tavrelo_lib::utils::thread_utils";

std::atomic<ThreadPanicReporter> panic_reporter{nullptr};

// True when the body ended normally.
bool run_body(const std::string& name, const std::function<void(std::stop_token)>& body,
              std::stop_token stop) {
  try {
    body(std::move(stop));
    return true;
  } catch (const abi::__forced_unwind&) {
    throw;  // thread cancellation must unwind to its end
  } catch (...) {
    if (const ThreadPanicReporter reporter = panic_reporter.load()) reporter(name, std::current_exception());
    log::error(kTarget, "[SUPERVISOR] Thread '" + name + "' panicked.");
    return false;
  }
}
}  // namespace

void set_thread_panic_reporter(ThreadPanicReporter reporter) {
  panic_reporter.store(reporter);
}

std::optional<std::jthread> spawn_supervised(std::string name, std::function<void(std::stop_token)> body) {
  try {
    return std::jthread([name, body = std::move(body)](std::stop_token stop) {
      name_current_thread(name);
      if (!run_body(name, body, std::move(stop))) return;
      log::info(kTarget, "[SUPERVISOR] Thread '" + name + "' completed normally.");
    });
  } catch (const std::system_error& failure) {
    log::error(kTarget, "[SUPERVISOR] Failed to spawn supervised thread '" + name + "': " + failure.what());
    return std::nullopt;
  }
}

bool sleep_unless_stopped(Clock& clock, const std::stop_token& stop, Clock::Duration duration) {
  return sleep_until_unless_stopped(clock, stop, clock.steady_now() + duration);
}

bool sleep_until_unless_stopped(Clock& clock, const std::stop_token& stop, Clock::SteadyTime deadline) {
  std::mutex mutex;
  std::condition_variable woken;
  const std::stop_callback wake(stop, [&] {
    const std::lock_guard lock(mutex);
    woken.notify_all();
  });
  std::unique_lock lock(mutex);
  clock.wait_until(lock, woken, deadline, [&] { return stop.stop_requested(); });
  return !stop.stop_requested();
}

}  // namespace tavrelo
