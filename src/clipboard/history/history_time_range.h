#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utils/clock.h"

namespace tavrelo::clipboard {

// The earliest capture time a `timeRange` keeps ("24h", "7d", "30d"), as stored timestamps are
// written; none for "all", the empty text and anything else.
std::optional<std::string> time_range_lower_bound(std::string_view time_range, Clock::WallTime now);

}  // namespace tavrelo::clipboard
