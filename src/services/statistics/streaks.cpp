#include "services/statistics/streaks.h"

#include <algorithm>

namespace tavrelo::statistics {

Streaks compute_streaks(const std::set<Date>& active_days, Date today) {
  Streaks streaks;
  std::uint32_t run = 0;
  const Date* previous = nullptr;
  for (const Date& day : active_days) {
    run = (previous != nullptr && add_days(*previous, 1) == day) ? run + 1 : 1;
    streaks.longest = std::max(streaks.longest, run);
    previous = &day;
  }
  if (previous != nullptr && (*previous == today || *previous == add_days(today, -1))) streaks.current = run;
  return streaks;
}

}  // namespace tavrelo::statistics
