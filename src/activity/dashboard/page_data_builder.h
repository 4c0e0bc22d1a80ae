#pragma once

#include <optional>
#include <string_view>

#include "activity/dashboard/page_data.h"
#include "utils/local_dates.h"
#include "utils/result.h"

namespace tavrelo::activity {

// The day a page asks for: a "YYYY-MM-DD" text, blanks around it allowed; anything else (an
// impossible date included) chooses no day.
std::optional<dates::Date> page_day(const std::optional<std::string>& date_text);

// The whole page on a connection of its own, with the day's usage row refreshed when it found
// activity. Without a key (or before the data folder exists) the empty page; other key, path,
// open and read failures are their error codes.
Result<ActivityPageData> build_activity_page_data(std::optional<dates::Date> day);

}  // namespace tavrelo::activity
