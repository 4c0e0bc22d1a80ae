#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "utils/result.h"

namespace tavrelo::database {

// Events of one local day: the date as SQLite's DATE writes it, and their number.
struct HeatmapDay {
  std::string date;
  std::int64_t count = 0;
  bool operator==(const HeatmapDay&) const = default;
};

// Snippet expansions (usage events) and every other analytics event of the last `days` days
// (0: from this moment on), counted per local day, oldest day first; days without events are
// absent. Stored times and the cutoff are compared in one canonical form, whatever offset or
// separator a row was written with.
Result<std::vector<HeatmapDay>> heatmap_data(std::uint32_t days);

}  // namespace tavrelo::database
