#pragma once

#include <exception>
#include <filesystem>

#include "services/crash/crash_entry.h"

namespace tavrelo::crash {

// Makes every panic of this process leave an entry in "crash.log" in `data_folder`: an exception
// leaving a supervised thread (only that thread ends) or a runtime task, std::terminate (an
// exception leaving the main loop among its causes), and the fatal signals. Call once, early,
// on the main thread before other threads start; a later call only changes the folder.
void install_crash_panic_hook(const std::filesystem::path& data_folder);

// What a caught exception tells about its panic: a Panic's message, place and stack; another
// exception's text with the stack of the calling thread; "unknown panic" for anything else.
PanicRecord panic_record_of(std::exception_ptr panic);

// Appends the entry for `panic`, stamped now in the local zone, to the crash log at `log_path`.
// Never fails and never logs.
void record_panic(const std::filesystem::path& log_path, const PanicRecord& panic) noexcept;

}  // namespace tavrelo::crash
