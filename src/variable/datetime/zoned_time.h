#pragma once

#include <date/date.h>

#include <chrono>
#include <string>

#include "variable/datetime/instant.h"

namespace tavrelo::variable::datetime {

// An instant as one zone's wall clock shows it.
struct ZonedTime {
  date::local_seconds wall;     // the wall-clock date and time
  std::chrono::seconds offset;  // wall clock minus UTC
  std::string abbreviation;     // "WIB", "EDT", or the database's numeric form such as "+07"

  date::sys_seconds utc() const { return date::sys_seconds{wall.time_since_epoch() - offset}; }
};

// The instant in the operating system's current zone, as the C library sees it (TZ honoured).
ZonedTime in_local_zone(Instant instant);

}  // namespace tavrelo::variable::datetime
