#pragma once

#include <string_view>

#include "activity/dashboard/page_data.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::activity {

// Keeps one usage row per page date in the main database's ledger, refreshed with the latest
// totals on every call. Callers ignore the outcome: the page is shown regardless.
Status record_day_summary(std::string_view page_date, const DaySummary& summary, Clock::WallTime now);

}  // namespace tavrelo::activity
