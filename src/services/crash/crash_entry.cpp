#include "services/crash/crash_entry.h"

#include <time.h>

#include <array>
#include <chrono>
#include <cstdio>

namespace tavrelo::crash {

std::string crash_timestamp(Clock::WallTime at) {
  using namespace std::chrono;
  const auto since_epoch = at.time_since_epoch();
  const auto whole_seconds = floor<seconds>(since_epoch);
  const auto millis = duration_cast<milliseconds>(since_epoch - whole_seconds).count();
  const time_t seconds_value = static_cast<time_t>(whole_seconds.count());
  tm local{};
  localtime_r(&seconds_value, &local);
  std::array<char, 32> text{};
  const std::size_t length = strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
  std::array<char, 8> fraction{};
  std::snprintf(fraction.data(), fraction.size(), ".%03d", static_cast<int>(millis));
  return std::string(text.data(), length) + fraction.data();
}

std::string format_crash_entry(std::string_view timestamp, const PanicRecord& panic) {
  std::string entry;
  entry.reserve(panic.message.size() + panic.backtrace.size() + 160);
  entry.append("[").append(timestamp).append("] ").append(kEntryMarker);
  if (panic.location) {
    entry.append(panic.location->file)
        .append(":")
        .append(std::to_string(panic.location->line))
        .append(":")
        .append(std::to_string(panic.location->column));
  } else {
    entry.append(kUnknownLocation);
  }
  entry.append("\nMessage: ").append(panic.message).append("\n");
  entry.append("Backtrace:\n").append(panic.backtrace).append("\n");
  entry.append(kEntrySeparator).append("\n");
  return entry;
}

}  // namespace tavrelo::crash
