#pragma once

#include <optional>

#include "utils/clock.h"
#include "utils/local_dates.h"

namespace tavrelo::activity {

// The instants of one local day: [start, start + 24 hours).
struct DayWindow {
  Clock::WallTime start;
  Clock::WallTime end;
};

// The window of `day` from its local midnight (TZ honoured). None when that midnight is skipped or
// occurs twice in the local zone: such a day has no single start.
std::optional<DayWindow> local_day_window(dates::Date day);

}  // namespace tavrelo::activity
