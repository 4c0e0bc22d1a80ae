#pragma once

#include <string>
#include <string_view>

#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo {

enum class SecondFraction {
  Shortest,  // none when zero, else the shortest of 3, 6 or 9 digits that holds it exactly
  None,
  Millis,
  Micros,
  Nanos,
};

enum class UtcOffset {
  Numeric,  // "+00:00"
  Zulu,     // "Z"
};

// "2026-01-05T09:30:00.120+00:00" by default: the form every stored timestamp uses.
std::string format_rfc3339(Clock::WallTime time, SecondFraction fraction = SecondFraction::Shortest,
                           UtcOffset offset = UtcOffset::Numeric);

// The same form in the local zone (TZ honoured) with its numeric offset, UTC as "+00:00":
// "2026-01-05T16:30:00.120+07:00".
std::string format_local_rfc3339(Clock::WallTime time, SecondFraction fraction = SecondFraction::Shortest);

// The process clock's current time in that form.
std::string now_rfc3339();

// Parses "YYYY-MM-DDTHH:MM:SS[.fraction](Z|+HH:MM|-HH:MM)"; 't' or a space may stand for 'T' and
// 'z' for 'Z'; fraction digits past the ninth are dropped. Failures: "premature end of input",
// "input contains invalid characters", "input is out of range", "trailing input".
Result<Clock::WallTime> parse_rfc3339(std::string_view text);

}  // namespace tavrelo
