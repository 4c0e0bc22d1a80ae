#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "speech/statistics/day_activity.h"
#include "utils/result.h"

// Statement shapes the speech statistics share.
namespace tavrelo::speech {

// A breakdown row: its label, the entries and their summed words.
struct GroupRow {
  std::string label;
  std::int64_t count = 0;
  std::int64_t words = 0;
};

// Rows of (text, integer, integer), with ?1 bound to `cutoff` when given; a statement or row that
// fails gives the database's text.
Result<std::vector<GroupRow>> read_group_rows(database::Connection& connection, std::string_view sql,
                                              std::optional<std::int64_t> cutoff);

// Rows of (timestamp, words, duration in ms) tallied by local day.
Result<DayActivity> read_day_activity(database::Connection& connection, std::string_view sql);

// The share of `count` in `total` in percent; 0 without a total.
double share_percent(std::int64_t count, std::int64_t total);

}  // namespace tavrelo::speech
