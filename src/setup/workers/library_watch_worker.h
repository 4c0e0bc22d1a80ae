#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "setup/workers/database_file_signal.h"
#include "utils/clock.h"

// Another process may change the snippet library while the program runs (`tavrelo invoke
// add_snippet`, a restore, a hand-run sqlite3): the database is asked whether the library moved,
// and on a change every cache over it is dropped and the windows are told. It asks after each
// change of the database's files, at most twice a second, and sleeps while nothing is written; without
// a watch of those files it asks twice a second.
namespace tavrelo::setup {

inline constexpr const char* kLibraryWatchThreadName = "library-watch";
inline constexpr Clock::Duration kLibraryWatchInterval = std::chrono::milliseconds(500);
// With the files watched: a look now and then all the same, should the watch miss a change.
inline constexpr Clock::Duration kLibraryWatchSafetyInterval = std::chrono::seconds(60);

// The body of the "library-watch" thread until a stop is requested; `signal` may be null.
void run_library_watch_worker(Clock& clock, const std::stop_token& stop, DatabaseFileSignal* signal);

// The supervised "library-watch" thread; none when it could not be started. Its owner stops and
// joins it; `signal` (may be null) must outlive it.
std::optional<std::jthread> start_library_watch_worker(DatabaseFileSignal* signal,
                                                       std::shared_ptr<Clock> clock = process_clock_handle());

}  // namespace tavrelo::setup
