#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "database/connection.h"
#include "services/statistics/experience.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::statistics {

// The totals the achievements test. Each statement that fails counts 0 (or no).
struct AchievementMeasures {
  std::int64_t expansions = 0;
  std::int64_t expanded_characters = 0;
  std::int64_t snippets = 0;
  std::int64_t support_events = 0;
  std::int64_t focus_ms = 0;
  bool early_use = false;    // an expansion between 04:00 and 05:59 local time
  bool night_use = false;    // between 00:00 and 03:59
  bool weekend_use = false;  // on a local Saturday or Sunday
  bool burst_use = false;    // ten expansions within 300 seconds
  std::int64_t completed_tasks = 0;
  std::int64_t vault_uses = 0;
  std::int64_t vault_accounts = 0;
  std::int64_t stored_xp = 0;  // written by the last recomputation
  std::int64_t journal_generated = 0;
  std::int64_t ai_turns_completed = 0;
  std::int64_t searches_completed = 0;
  std::int64_t clipboard_reused = 0;
  std::int64_t ai_responses_inserted = 0;
  std::int64_t speech_dictated = 0;
  std::int64_t features = 0;
  std::int64_t active_days = 0;
  std::int64_t current_streak = 0;
  std::int64_t longest_streak = 0;

  std::int64_t focus_hours() const { return focus_ms / 3'600'000; }
};

struct AchievementProgress {
  std::int64_t current = 0;
  std::int64_t target = 0;
  bool operator==(const AchievementProgress&) const = default;
};

inline constexpr std::size_t kAchievementCount = 35;

// Reads the measures under the caller's lock; never fails.
AchievementMeasures collect_achievement_measures(database::Connection& connection, const XpSummary& summary,
                                                 Clock::WallTime now);

// Every achievement's measure and target, keyed by id (byte order).
std::map<std::string, AchievementProgress> achievement_progress(const AchievementMeasures& measures);

// Stores every achievement whose measure meets its target, in catalogue order ("first_blood"
// first), all with `unlocked_at`; an id already stored keeps its first time; failures are ignored.
void unlock_met_achievements(database::Connection& connection, const AchievementMeasures& measures,
                             std::string_view unlocked_at);

// The progress map from the history as it is now, under the caller's lock; reads only.
Result<std::map<std::string, AchievementProgress>> compute_achievement_progress(database::Connection& connection,
                                                                                Clock::WallTime now);

}  // namespace tavrelo::statistics
