#pragma once

#include <cstdint>
#include <string_view>

namespace tavrelo::runtime {
class Runtime;
}

namespace tavrelo::clipboard {

inline constexpr std::string_view kPurgeWarningEvent = "sensitive-clipboard-purge-warning";
inline constexpr std::string_view kPurgedEvent = "sensitive-clipboard-purged";
inline constexpr std::uint64_t kPurgeWarningSeconds = 10;
inline constexpr std::uint64_t kDefaultPurgeSeconds = 60;

// The runtime purge tasks run on: the process runtime unless start-up or a test sets another.
// Stores made on any thread hand their purge to it.
void set_purge_runtime(runtime::Runtime* runtime);
runtime::Runtime& purge_runtime();

// After `delay_seconds` deletes the entry (whatever it holds by then), drops it from every
// history cache and tells the pages "sensitive-clipboard-purged"; a delay above 10 s sends
// "sensitive-clipboard-purge-warning" 10 s before. A failed delete is ignored.
void run_sensitive_purge(std::int64_t entry_id, std::uint64_t delay_seconds);

// `clipboard_sensitive_purge_secs` as a whole number of seconds, at least 10; 60 when missing or
// not a number.
std::uint64_t purge_delay_seconds(std::string_view stored);

}  // namespace tavrelo::clipboard
