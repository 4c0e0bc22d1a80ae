#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::variable::script {

// A moment as the local calendar and clock show it.
struct LocalDateTime {
  std::tm calendar{};  // local fields, with tm_gmtoff and tm_zone
  std::int64_t nanoseconds = 0;
  std::int64_t unix_seconds = 0;
};

LocalDateTime to_local(std::chrono::system_clock::time_point moment);

// Formats with strftime-style specifiers ("%Y-%m-%d %H:%M"), including the padding flags
// "-", "_" and "0" and the fractional-second forms "%f", "%.3f", "%6f". Names are English
// whatever the process locale. An unknown specifier is an error, never undefined output.
Result<std::string> format_date_time(std::string_view format, const LocalDateTime& time);

}  // namespace tavrelo::variable::script
