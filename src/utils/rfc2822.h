#pragma once

#include <string_view>

#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo {

// An RFC 2822 date and time, as HTTP headers carry it ("Wed, 21 Oct 2015 07:28:00 GMT"): an
// optional day name and comma, the day, the month's name, the year (two- and three-digit years in
// their obsolete meaning), HH:MM with optional :SS, and the zone: "+hhmm" or "-hhmm", "UT", "GMT",
// a North American zone name, or a military letter (taken as -0000). Names ignore letter case.
// Fails with "invalid RFC 2822 date".
Result<Clock::WallTime> parse_rfc2822(std::string_view text);

}  // namespace tavrelo
