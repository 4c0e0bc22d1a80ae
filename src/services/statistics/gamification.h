#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::statistics {

// The user's experience points, level, streaks and unlocked achievements, recomputed from the
// whole history on every request.
struct GamificationState {
  std::uint32_t current_xp = 0;
  std::uint32_t current_level = 1;
  std::uint32_t current_level_xp = 0;  // where the current level began
  std::uint32_t next_level_xp = 0;     // where the next begins; equal to current_level_xp at level 100
  std::uint32_t current_streak = 0;
  std::uint32_t longest_streak = 0;
  std::map<std::string, std::uint32_t> xp_by_feature;  // always holds "cross_feature"
  std::vector<std::string> unlocked_achievements;      // by unlocked_at, then id
};

// Recomputes the state, writes the summary row (id 1) and unlocks the achievements now met.
// The caller holds the shared connection's lock for the whole call (it is not re-entrant, so
// this takes none) and the connection is the one it guards.
Result<GamificationState> recompute_gamification(database::Connection& connection, Clock::WallTime now);

// The state as the pages receive it, keys in field order.
Json gamification_state_json(const GamificationState& state);

}  // namespace tavrelo::statistics
