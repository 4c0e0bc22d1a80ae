#pragma once

#include <date/date.h>

#include <chrono>

#include "utils/clock.h"

namespace tavrelo::variable::datetime {

// A moment in UTC. Shifts are whole milliseconds, so this is exact after any shift, and unlike a
// nanosecond count it reaches every year the date library represents.
using Instant = date::sys_time<std::chrono::milliseconds>;

inline Instant current_instant(const Clock& clock) {
  return std::chrono::time_point_cast<std::chrono::milliseconds>(clock.now());
}

// Whether every zone's wall clock shows `instant` within the date library's years (-32767 to
// 32767): a day's margin at each end leaves room for any zone offset.
constexpr bool is_supported_instant(Instant instant) {
  constexpr Instant first{date::sys_days{date::year::min() / date::January / 2}};
  constexpr Instant end{date::sys_days{date::year::max() / date::December / 31}};
  return instant >= first && instant < end;
}

}  // namespace tavrelo::variable::datetime
