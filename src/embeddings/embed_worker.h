#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>

#include "database/embed_worker_signal.h"
#include "utils/clock.h"

// The background embedding worker: gives every enabled snippet, clipboard entry and expansion-
// history entry a stored vector, a small batch at a time, without the user asking.
namespace tavrelo::embeddings {

using namespace std::chrono_literals;

inline constexpr std::string_view kEmbedWorkerThreadName = "embed-worker";
inline constexpr std::string_view kEmbedWorkerTarget = "tavrelo_lib::setup::embed_worker";

inline constexpr Clock::Duration kWorkerStartDelay = 60s;
inline constexpr Clock::Duration kBetweenBatches = 10s;
inline constexpr Clock::Duration kIdleWait = 60s;
inline constexpr Clock::Duration kIdleWakeDebounce = 10s;
inline constexpr Clock::Duration kPausePoll = 500ms;
inline constexpr Clock::Duration kFailureBackoff = 60s;
inline constexpr std::size_t kWorkerBatchLimit = 10;
inline constexpr std::size_t kWorkerBatchTokens = 8192;
inline constexpr std::size_t kWorkerSingleTokens = 4096;

// Runs the worker on the calling thread until the program quits, `stop` is requested or the
// embedding stop flag is seen at the top of a cycle. Every wait is on `clock`; `wake` ends the
// waits between batches and when idle.
void run_embed_worker(Clock& clock, const std::stop_token& stop,
                      database::WakeSignal& wake = database::embed_worker_signal());

// The supervised thread running the worker; none when it could not be started. Its owner stops
// and joins it.
std::optional<std::jthread> start_embed_worker(std::shared_ptr<Clock> clock = process_clock_handle());

}  // namespace tavrelo::embeddings
