#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "database/connection.h"
#include "services/statistics/local_dates.h"
#include "utils/result.h"

namespace tavrelo::statistics {

inline constexpr std::string_view kCrossFeature = "cross_feature";
inline constexpr std::uint32_t kMaxLevel = 100;

// Experience points recomputed from the whole history.
struct XpSummary {
  std::set<Date> active_days;  // local dates on which something earned points
  std::set<std::string> features;  // feature texts that earned points (the bonus is not one)
  std::uint32_t total_xp = 0;
  std::map<std::string, std::uint32_t> xp_by_feature;  // always holds "cross_feature"
};

// Reads the expansion log and the analytics ledger through a connection whose lock the caller
// holds; a failing statement or an unreadable row fails the whole computation.
Result<XpSummary> compute_daily_xp(database::Connection& connection);

// The points of one day's group of events with the same feature, action and outcome.
std::uint32_t action_xp(std::string_view action, std::string_view outcome, std::uint32_t count,
                        std::int64_t focus_sum_ms);

// The XP at which a level begins: 100 × (level − 1)^1.5, rounded; 0 below level 2.
std::uint32_t xp_for_level(std::uint32_t level);
// 1 to 100.
std::uint32_t level_for_xp(std::uint32_t xp);
// Where the level after `level` begins; at the top level, where the top level begins.
std::uint32_t next_level_xp(std::uint32_t level);

}  // namespace tavrelo::statistics
