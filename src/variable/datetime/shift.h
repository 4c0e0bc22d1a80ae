#pragma once

#include <chrono>
#include <string_view>

#include "variable/datetime/instant.h"

namespace tavrelo::variable::datetime {

// A signed duration. Every unit is a whole number of milliseconds, so a millisecond count holds
// it exactly; its range is that count's without the most negative value, i.e. up to
// ±9,223,372,036,854,775.807 seconds.
using Shift = std::chrono::milliseconds;

// Reads the signed parts ("+1d", "-90m", "+500z") of `text` left to right; anything between parts
// is ignored. A part whose digits or value do not fit counts 0; when the running total leaves the
// range the whole shift is zero. An empty text is no shift.
Shift parse_datetime_shift(std::string_view text);

// `from` moved by `shift`, or `from` itself when the result leaves the supported years.
Instant apply_shift(Instant from, Shift shift);

}  // namespace tavrelo::variable::datetime
