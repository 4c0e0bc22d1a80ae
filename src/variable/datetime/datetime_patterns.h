#pragma once

#include "utils/regex.h"

// The expressions that find the date and time variables with parameters. Each is compiled on its
// first use and shared, read-only, for the life of the process. A null result means the pattern
// could not be compiled (logged once); callers then skip the forms it finds.
namespace tavrelo::variable::datetime {

// "#{datetime_adv:FORMAT|SHIFT|LOCALE}" or "#{datetime_adv:FORMAT|SHIFT|LOCALE|TZ}".
const Regex* advanced_pattern();
// "#{dateTime:SHIFTS:FMT}", SHIFTS being one or more signed parts such as "+1d-12h".
const Regex* shifted_pattern();
// One signed part of a shift: sign, digits, unit.
const Regex* shift_part_pattern();
// "#{dateTime:FMT}".
const Regex* plain_pattern();
// "#{date:FMT}".
const Regex* date_pattern();
// "#{time:FMT}".
const Regex* time_pattern();

}  // namespace tavrelo::variable::datetime
