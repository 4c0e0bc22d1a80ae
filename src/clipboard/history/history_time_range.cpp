#include "clipboard/history/history_time_range.h"

#include <array>
#include <chrono>

#include "utils/rfc3339.h"

namespace tavrelo::clipboard {

namespace {

struct TimeRange {
  std::string_view name;
  std::chrono::hours span;
};

constexpr std::array kTimeRanges{
    TimeRange{"24h", std::chrono::hours{24}},
    TimeRange{"7d", std::chrono::hours{7 * 24}},
    TimeRange{"30d", std::chrono::hours{30 * 24}},
};

}  // namespace

std::optional<std::string> time_range_lower_bound(std::string_view time_range, Clock::WallTime now) {
  for (const auto& range : kTimeRanges)
    if (range.name == time_range) return format_rfc3339(now - range.span);
  return std::nullopt;
}

}  // namespace tavrelo::clipboard
