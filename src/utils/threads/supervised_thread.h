#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "utils/clock.h"

namespace tavrelo {

// A long-lived named thread of the program's own. Its start failure ("[SUPERVISOR] Failed to
// spawn supervised thread '{}': {}") and its normal end ("[SUPERVISOR] Thread '{}' completed
// normally.") are logged. The body gets a stop token: the owner of the returned thread asks it
// to stop and joins it when the program ends. None when the thread could not be created.
std::optional<std::jthread> spawn_supervised(std::string name, std::function<void(std::stop_token)> body);

// An exception that leaves a supervised body ends that thread only: it is handed to this
// reporter (installed once by the crash capture, which the utilities cannot depend on) and an
// ERROR "[SUPERVISOR] Thread '{}' panicked." is logged. Called on the ending thread.
using ThreadPanicReporter = void (*)(std::string_view thread_name, std::exception_ptr panic);
void set_thread_panic_reporter(ThreadPanicReporter reporter);

// Sleeps until `clock` has moved on by `duration`; returns early, with false, once a stop is
// requested.
bool sleep_unless_stopped(Clock& clock, const std::stop_token& stop, Clock::Duration duration);
// The same up to `deadline` on `clock`, for periods counted from a fixed start.
bool sleep_until_unless_stopped(Clock& clock, const std::stop_token& stop, Clock::SteadyTime deadline);

}  // namespace tavrelo
