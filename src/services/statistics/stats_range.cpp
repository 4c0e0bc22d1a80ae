#include "services/statistics/stats_range.h"

#include "utils/rfc3339.h"

namespace tavrelo::statistics {

namespace {

std::optional<int> window_days(StatsRange range) {
  switch (range) {
    case StatsRange::Days7:
      return 7;
    case StatsRange::Days30:
      return 30;
    case StatsRange::Days90:
      return 90;
    case StatsRange::Year1:
      return 365;
    case StatsRange::All:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Clock::WallTime> stats_range_start(StatsRange range, Clock::WallTime now) {
  const auto days = window_days(range);
  if (!days) return std::nullopt;
  return now - std::chrono::hours(24) * *days;
}

std::optional<std::string> stats_range_start_text(StatsRange range, Clock::WallTime now) {
  const auto start = stats_range_start(range, now);
  if (!start) return std::nullopt;
  return format_rfc3339(*start);
}

}  // namespace tavrelo::statistics
