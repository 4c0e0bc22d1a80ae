#pragma once

#include <filesystem>

namespace tavrelo::crash {

// Records SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT in crash.log at `log_path`, then lets the
// signal take its default action. Everything the handler needs (the path, a scratch file for the
// backtrace, the zone offset, the buffers, the unwinder) is prepared here, so the handler itself
// allocates nothing. Call once, on the main thread (whose stack overflow it can then still
// record on an alternate stack), before other threads start.
void install_fatal_signal_handlers(const std::filesystem::path& log_path);

// The next SIGABRT was preceded by an entry of its own (std::terminate): record no second one.
void skip_next_abort_entry();

}  // namespace tavrelo::crash
