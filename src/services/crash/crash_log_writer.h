#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace tavrelo::crash {

// crash.log never grows past this many bytes: the newest entry is kept whole when it fits,
// otherwise its start is.
inline constexpr std::size_t kCrashLogLimit = 65'536;

// Appends `entry` to the crash log at `path` within the limit, keeping the newest old bytes
// when they no longer all fit. `scratch` holds the kept bytes (at least kCrashLogLimit bytes;
// less keeps fewer). Async-signal-safe: no allocation, only open/fstat/pread/pwrite/close.
// The caller holds the CrashLogLock. Every file error is ignored.
void write_entry_within_limit(const char* path, std::string_view entry, std::span<char> scratch);

// The same, taking the lock and a scratch buffer of its own: the ordinary writer.
void append_crash_entry(const std::filesystem::path& path, std::string_view entry);

}  // namespace tavrelo::crash
