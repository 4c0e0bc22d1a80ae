#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/crash/source_place.h"
#include "utils/clock.h"

namespace tavrelo::crash {

inline constexpr std::string_view kEntrySeparator = "========================================";
inline constexpr std::string_view kEntryMarker = "ROOT FATAL PANIC at ";
inline constexpr std::string_view kUnknownLocation = "unknown location";
inline constexpr std::string_view kUnknownPanic = "unknown panic";

struct PanicLocation {
  std::string file;
  unsigned line = 0;
  unsigned column = 0;

  static PanicLocation from(const SourcePlace& where) {
    return {where.file_name(), static_cast<unsigned>(where.line()), static_cast<unsigned>(where.column())};
  }
};

// What one panic leaves behind.
struct PanicRecord {
  std::string message;                    // the payload's text; "unknown panic" when it has none
  std::optional<PanicLocation> location;  // none: "unknown location"
  std::string backtrace;                  // the panicking thread's rendered stack
};

// "YYYY-MM-DD HH:MM:SS.mmm" in the local zone.
std::string crash_timestamp(Clock::WallTime at);

// One entry of crash.log, separator line included:
// "[{time}] ROOT FATAL PANIC at {file:line:column}\nMessage: {message}\nBacktrace:\n{backtrace}\n{40 '='}\n".
std::string format_crash_entry(std::string_view timestamp, const PanicRecord& panic);

}  // namespace tavrelo::crash
