#include "services/statistics/gamification.h"

#include "services/statistics/achievements.h"
#include "services/statistics/experience.h"
#include "services/statistics/streaks.h"
#include "utils/rfc3339.h"

namespace tavrelo::statistics {

namespace {

// An unchanged row is not written again: the assistant recomputes on every question.
constexpr std::string_view kUpdateSummaryRow = R"SQL(UPDATE user_gamification
SET current_xp = ?1, current_level = ?2, current_streak = ?3,
longest_streak = ?4, last_active_date = ?5
WHERE id = 1 AND (current_xp IS NOT ?1 OR current_level IS NOT ?2 OR current_streak IS NOT ?3
  OR longest_streak IS NOT ?4 OR last_active_date IS NOT ?5))SQL";

constexpr std::string_view kUnlockedAchievements =
    "SELECT achievement_id FROM user_achievements ORDER BY unlocked_at, achievement_id";

Status write_summary_row(database::Connection& connection, const GamificationState& state,
                         const std::optional<std::string>& last_active_date) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kUpdateSummaryRow));
  TAVRELO_TRY(statement.bind_int64(1, state.current_xp));
  TAVRELO_TRY(statement.bind_int64(2, state.current_level));
  TAVRELO_TRY(statement.bind_int64(3, state.current_streak));
  TAVRELO_TRY(statement.bind_int64(4, state.longest_streak));
  TAVRELO_TRY(statement.bind_optional_text(5, last_active_date));
  return statement.run();
}

Result<std::vector<std::string>> unlocked_achievements(database::Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kUnlockedAchievements));
  std::vector<std::string> ids;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) return ids;
    ids.push_back(statement.column_text(0));
  }
}

}  // namespace

Result<GamificationState> recompute_gamification(database::Connection& connection, Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(XpSummary summary, compute_daily_xp(connection));

  GamificationState state;
  state.current_xp = summary.total_xp;
  state.current_level = level_for_xp(summary.total_xp);
  state.current_level_xp = xp_for_level(state.current_level);
  state.next_level_xp = next_level_xp(state.current_level);
  const Streaks streaks = compute_streaks(summary.active_days, local_date_of(now));
  state.current_streak = streaks.current;
  state.longest_streak = streaks.longest;
  state.xp_by_feature = summary.xp_by_feature;

  std::optional<std::string> last_active_date;
  if (!summary.active_days.empty()) last_active_date = format_iso_date(*summary.active_days.rbegin());
  TAVRELO_TRY(write_summary_row(connection, state, last_active_date));

  // One time for every unlock of this pass; the stored XP measure reads the row just written.
  const std::string unlocked_at = format_rfc3339(now);
  unlock_met_achievements(connection, collect_achievement_measures(connection, summary, now), unlocked_at);

  TAVRELO_ASSIGN_OR_RETURN(state.unlocked_achievements, unlocked_achievements(connection));
  return state;
}

Json gamification_state_json(const GamificationState& state) {
  Json xp_by_feature = Json::object();
  for (const auto& [feature, xp] : state.xp_by_feature) xp_by_feature[feature] = xp;
  return Json{{"current_xp", state.current_xp},
              {"current_level", state.current_level},
              {"current_level_xp", state.current_level_xp},
              {"next_level_xp", state.next_level_xp},
              {"current_streak", state.current_streak},
              {"longest_streak", state.longest_streak},
              {"xp_by_feature", std::move(xp_by_feature)},
              {"unlocked_achievements", state.unlocked_achievements}};
}

}  // namespace tavrelo::statistics
