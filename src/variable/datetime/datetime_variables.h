#pragma once

#include <string>

#include "utils/clock.h"

namespace tavrelo::variable::datetime {

// Replaces the date and time variables of `text` in place, reading the current time from
// `clock` for every variable and the local zone from the operating system (TZ honoured):
//   "#{date}", "#{time}"                        local date "%Y-%m-%d", local time "%H:%M:%S"
//   "#{datetime_adv:FORMAT|SHIFT|LOCALE[|TZ]}"  moment-style FORMAT, optional shift, locale, zone
//   "#{dateTime:SHIFTS:FMT}"                    local time moved by SHIFTS, strftime FMT
//   "#{dateTime:FMT}", "#{date:FMT}", "#{time:FMT}"  local time, strftime FMT
// Identical variable texts all get the value computed at the first one. Never fails: a variable
// that fits no form, or whose format the formatter rejects, stays as written.
void expand_datetime_variables(std::string& text, const Clock& clock = process_clock());

}  // namespace tavrelo::variable::datetime
