#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "utils/clock.h"
#include "utils/threads/runtime.h"

namespace tavrelo {

// Runs `work` on a thread of its own and waits for its value at most `limit` on `clock`. When the
// limit passes first the work is told to stop through its abort handle (it must poll it, as
// http::send does) and joined, and the answer is none.
template <typename T>
std::optional<T> run_within(Clock& clock, Clock::Duration limit,
                            const std::function<T(const runtime::AbortHandle&)>& work) {
  std::mutex mutex;
  std::condition_variable finished;
  std::optional<T> value;
  const runtime::AbortHandle abort;
  const auto deadline = clock.steady_now() + limit;
  std::jthread worker([&] {
    T produced = work(abort);
    std::lock_guard lock(mutex);
    value.emplace(std::move(produced));
    finished.notify_all();
  });
  std::unique_lock lock(mutex);
  if (clock.wait_until(lock, finished, deadline, [&] { return value.has_value(); })) return value;
  lock.unlock();
  abort.abort();
  worker.join();
  return std::nullopt;
}

}  // namespace tavrelo
