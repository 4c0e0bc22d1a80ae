#pragma once

#include <cstdint>
#include <set>

#include "services/statistics/local_dates.h"

namespace tavrelo::statistics {

struct Streaks {
  std::uint32_t current = 0;  // the run ending at the last active day, when that is today or yesterday
  std::uint32_t longest = 0;
  bool operator==(const Streaks&) const = default;
};

// Runs of consecutive calendar days among the active days.
Streaks compute_streaks(const std::set<Date>& active_days, Date today);

}  // namespace tavrelo::statistics
