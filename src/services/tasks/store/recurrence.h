#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utils/local_dates.h"

namespace tavrelo::tasks {

// The due date a recurring task moves on to when it is completed on `today`. It counts from the
// due date's calendar date ("%Y-%m-%d", also with a time of day, which it keeps), or from today
// when there is none. "daily" +1 day, "weekly" +7, "biweekly" +14, "monthly" the same day of the
// next month (+30 days when that day does not exist), "yearly" the same day of the next year
// (+365 days for 29 February); any other text +1 day.
std::string next_due_date(const std::optional<std::string>& due_date, std::string_view recurrence,
                          dates::Date today);

}  // namespace tavrelo::tasks
