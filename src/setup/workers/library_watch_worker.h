#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "utils/clock.h"

// Another process may change the snippet library while the program runs (`tavrelo invoke
// add_snippet`, a restore, a hand-run sqlite3): twice a second the database is asked whether the
// library moved, and on a change every cache over it is dropped and the windows are told.
namespace tavrelo::setup {

inline constexpr const char* kLibraryWatchThreadName = "library-watch";
inline constexpr Clock::Duration kLibraryWatchInterval = std::chrono::milliseconds(500);

// The body of the "library-watch" thread until a stop is requested.
void run_library_watch_worker(Clock& clock, const std::stop_token& stop);

// The supervised "library-watch" thread; none when it could not be started. Its owner stops and
// joins it.
std::optional<std::jthread> start_library_watch_worker(std::shared_ptr<Clock> clock = process_clock_handle());

}  // namespace tavrelo::setup
