#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "utils/clock.h"

// The web views' renderers grow over a long session: every half hour their working sets are
// trimmed, the first time half an hour after start.
namespace tavrelo::setup {

inline constexpr const char* kMemoryTrimThreadName = "memory-trim";
inline constexpr Clock::Duration kMemoryTrimInterval = std::chrono::minutes(30);

// The body of the "memory-trim" thread: `trim` every kMemoryTrimInterval on `clock` until a stop
// is requested.
void run_memory_trim_worker(Clock& clock, const std::stop_token& stop, const std::function<void()>& trim);

// The supervised "memory-trim" thread; none when it could not be started. Its owner stops and
// joins it.
std::optional<std::jthread> start_memory_trim_worker(std::function<void()> trim,
                                                     std::shared_ptr<Clock> clock = process_clock_handle());

}  // namespace tavrelo::setup
