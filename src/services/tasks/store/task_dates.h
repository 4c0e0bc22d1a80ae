#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utils/clock.h"
#include "utils/local_dates.h"

// Dates of the task area: "today" is the local calendar date, written "%Y-%m-%d".
namespace tavrelo::tasks {

// Today's local date on the process clock.
dates::Date local_today();
std::string local_today_text();
// The local date of an instant, written "%Y-%m-%d".
std::string local_date_text(Clock::WallTime time);

// The calendar date a due date stands for: a bare "%Y-%m-%d", or one followed by a time of day
// (after a blank, as the quick-add writes it, or after "T"). None for any other text.
std::optional<dates::Date> due_calendar_date(std::string_view due_date);

}  // namespace tavrelo::tasks
