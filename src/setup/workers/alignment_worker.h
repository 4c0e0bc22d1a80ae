#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "utils/clock.h"

// The hourly encryption-alignment pass. Its only work today is a touch of the shared database
// connection, so a pass waits for (and never overlaps) a transaction in progress.
namespace tavrelo::setup {

inline constexpr const char* kAlignmentWorkerThreadName = "alignment-worker";
inline constexpr Clock::Duration kAlignmentInterval = std::chrono::hours(1);

// Takes the shared connection's lock and releases it at once.
void touch_shared_connection();

// The body of the "alignment-worker" thread: every kAlignmentInterval on `clock` the pass's
// INFO line, then `align`, until a stop is requested.
void run_alignment_worker(Clock& clock, const std::stop_token& stop,
                          const std::function<void()>& align = touch_shared_connection);

// The supervised "alignment-worker" thread; none when it could not be started. Its owner stops
// and joins it.
std::optional<std::jthread> start_alignment_worker(std::shared_ptr<Clock> clock = process_clock_handle());

}  // namespace tavrelo::setup
