#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "utils/clock.h"

namespace tavrelo::dates {

using Date = std::chrono::year_month_day;

// The calendar date of an instant in the process's local zone (TZ honoured).
Date local_date_of(Clock::WallTime time);

// "YYYY-MM-DD" as SQLite's DATE writes it; none for any other text or an impossible date.
std::optional<Date> parse_iso_date(std::string_view text);
std::string format_iso_date(Date date);

Date add_days(Date date, int days);

}  // namespace tavrelo::dates
