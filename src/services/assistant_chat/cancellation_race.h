#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "ollama/ai_requests.h"
#include "utils/clock.h"
#include "utils/threads/runtime.h"

namespace tavrelo::assistant_chat {

enum class RaceEnd { Finished, Cancelled, TimedOut };

template <typename T>
struct RaceOutcome {
  RaceEnd end = RaceEnd::Finished;
  std::optional<T> value;  // only when finished
};

// Runs `work` on a blocking worker and waits for it, for the cancel flag (looked at every 50 ms
// on the process clock) or for `limit`, whichever comes first. Work that loses the race runs on
// unobserved and its result is dropped, so it must own everything it touches.
template <typename T>
RaceOutcome<T> race_against_cancellation(std::function<T()> work, const ollama::CancelFlag& cancel,
                                         std::optional<Clock::Duration> limit = std::nullopt) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<T> value;
  };
  auto shared = std::make_shared<Shared>();
  runtime::process_runtime().spawn_blocking([shared, work = std::move(work)](const runtime::AbortHandle&) {
    T value = work();
    std::lock_guard lock(shared->mutex);
    shared->value = std::move(value);
    shared->done.notify_all();
  });
  auto& clock = process_clock();
  const auto deadline = limit ? std::optional(clock.steady_now() + *limit) : std::nullopt;
  std::unique_lock lock(shared->mutex);
  while (true) {
    if (shared->value) return {RaceEnd::Finished, std::move(shared->value)};
    if (cancel.aborted()) return {RaceEnd::Cancelled, std::nullopt};
    auto wake = clock.steady_now() + ollama::kCancellationPollInterval;
    if (deadline) {
      if (clock.steady_now() >= *deadline) return {RaceEnd::TimedOut, std::nullopt};
      wake = std::min(wake, *deadline);
    }
    clock.wait_until(lock, shared->done, wake, [&] { return shared->value.has_value() || cancel.aborted(); });
  }
}

}  // namespace tavrelo::assistant_chat
