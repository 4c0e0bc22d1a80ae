#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "utils/clock.h"
#include "utils/json_record.h"

namespace tavrelo::statistics {

// The "range" argument of the analytics statistics commands.
enum class StatsRange { Days7, Days30, Days90, Year1, All };

// A rolling window ending now: now minus 7, 30, 90 or 365 days of 24 hours; none for All.
std::optional<Clock::WallTime> stats_range_start(StatsRange range, Clock::WallTime now);

// The start as the text stored time stamps are compared with ("+00:00", shortest fraction).
std::optional<std::string> stats_range_start_text(StatsRange range, Clock::WallTime now);

}  // namespace tavrelo::statistics

namespace tavrelo::json {

template <>
struct EnumTraits<statistics::StatsRange> {
  using E = statistics::StatsRange;
  static constexpr std::string_view name = "StatsRange";
  static constexpr std::array variants{
      Variant{E::Days7, "days7"}, Variant{E::Days30, "days30"}, Variant{E::Days90, "days90"},
      Variant{E::Year1, "year1"}, Variant{E::All, "all"},
  };
};

}  // namespace tavrelo::json
