#pragma once

#include <string>

#include "utils/clock.h"
#include "utils/local_dates.h"

namespace tavrelo::journal {

// The day a journal covers: its local midnight, under the UTC offset in force at `now`, and the
// 24 hours after it.
struct JournalDay {
  dates::Date date;
  std::string text;  // "%Y-%m-%d"
  Clock::WallTime start;
  Clock::WallTime end;
};

JournalDay journal_day(dates::Date date, Clock::WallTime now);

// "manual_" and the Unix seconds of the day's 00:00 UTC: one row per day.
std::string journal_id_for(dates::Date date);

}  // namespace tavrelo::journal
