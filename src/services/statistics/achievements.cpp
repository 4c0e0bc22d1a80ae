#include "services/statistics/achievements.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

#include "services/statistics/saturating.h"
#include "services/statistics/streaks.h"

namespace tavrelo::statistics {

namespace {

using Measure = std::int64_t (*)(const AchievementMeasures&);

struct Achievement {
  std::string_view id;
  Measure measure;
  std::int64_t target;
};

constexpr std::int64_t yes(bool value) { return value ? 1 : 0; }

// The catalogue, in the order unlocks are made.
constexpr std::array<Achievement, kAchievementCount> kAchievements{{
    {"first_blood", [](const AchievementMeasures& m) { return yes(m.expansions > 0 || m.features > 0); }, 1},
    {"century_club", [](const AchievementMeasures& m) { return m.expansions; }, 100},
    {"power_user", [](const AchievementMeasures& m) { return m.expansions; }, 500},
    {"heavy_lifter", [](const AchievementMeasures& m) { return m.expanded_characters; }, 10'000},
    {"wordsmith", [](const AchievementMeasures& m) { return m.expanded_characters; }, 50'000},
    {"on_a_roll", [](const AchievementMeasures& m) { return m.current_streak; }, 7},
    {"consistency_is_key", [](const AchievementMeasures& m) { return m.current_streak; }, 14},
    {"unstoppable", [](const AchievementMeasures& m) { return m.current_streak; }, 30},
    {"collector", [](const AchievementMeasures& m) { return m.snippets; }, 50},
    {"master_collector", [](const AchievementMeasures& m) { return m.snippets; }, 100},
    {"feature_explorer", [](const AchievementMeasures& m) { return m.features; }, 3},
    {"renaissance_user", [](const AchievementMeasures& m) { return m.features; }, 6},
    {"focus_foundation", [](const AchievementMeasures& m) { return m.focus_hours(); }, 25},
    {"journal_keeper", [](const AchievementMeasures& m) { return m.journal_generated; }, 10},
    {"ai_collaborator", [](const AchievementMeasures& m) { return m.ai_turns_completed; }, 100},
    {"search_savant", [](const AchievementMeasures& m) { return m.searches_completed; }, 250},
    {"support_specialist", [](const AchievementMeasures& m) { return m.support_events; }, 100},
    {"early_bird", [](const AchievementMeasures& m) { return yes(m.early_use); }, 1},
    {"night_owl", [](const AchievementMeasures& m) { return yes(m.night_use); }, 1},
    {"weekend_warrior", [](const AchievementMeasures& m) { return yes(m.weekend_use); }, 1},
    {"speed_demon", [](const AchievementMeasures& m) { return yes(m.burst_use); }, 1},
    {"task_master", [](const AchievementMeasures& m) { return m.completed_tasks; }, 100},
    {"vault_keeper", [](const AchievementMeasures& m) { return m.vault_uses; }, 50},
    {"level_5", [](const AchievementMeasures& m) { return std::int64_t{level_for_xp(clamp_to_u32(m.stored_xp))}; }, 5},
    {"level_10", [](const AchievementMeasures& m) { return std::int64_t{level_for_xp(clamp_to_u32(m.stored_xp))}; }, 10},
    {"xp_10k", [](const AchievementMeasures& m) { return m.stored_xp; }, 10'000},
    {"clipboard_reuser", [](const AchievementMeasures& m) { return m.clipboard_reused; }, 100},
    {"ai_inserter", [](const AchievementMeasures& m) { return m.ai_responses_inserted; }, 50},
    {"voice_maestro", [](const AchievementMeasures& m) { return m.speech_dictated; }, 50},
    {"deep_work", [](const AchievementMeasures& m) { return m.focus_hours(); }, 100},
    {"task_doer", [](const AchievementMeasures& m) { return m.completed_tasks; }, 10},
    {"security_rookie", [](const AchievementMeasures& m) { return m.vault_accounts; }, 1},
    {"fort_knox", [](const AchievementMeasures& m) { return m.vault_accounts; }, 10},
    {"active_100", [](const AchievementMeasures& m) { return m.active_days; }, 100},
    {"iron_will", [](const AchievementMeasures& m) { return m.longest_streak; }, 60},
}};

constexpr std::string_view kExpansionTotals =
    "SELECT COUNT(*), COALESCE(SUM(snippet_char_count), 0) FROM usage_events";
constexpr std::string_view kEarlyUse = R"SQL(SELECT EXISTS(
SELECT 1 FROM usage_events
WHERE CAST(strftime('%H', triggered_at, 'localtime') AS INTEGER) BETWEEN 4 AND 5
))SQL";
constexpr std::string_view kNightUse = R"SQL(SELECT EXISTS(
SELECT 1 FROM usage_events
WHERE CAST(strftime('%H', triggered_at, 'localtime') AS INTEGER) BETWEEN 0 AND 3
))SQL";
constexpr std::string_view kWeekendUse = R"SQL(SELECT EXISTS(
SELECT 1 FROM usage_events
WHERE strftime('%w', triggered_at, 'localtime') IN ('0', '6')
))SQL";
constexpr std::string_view kBurstUse = R"SQL(SELECT EXISTS(
SELECT 1 FROM (
SELECT COUNT(*) OVER (
ORDER BY unixepoch(triggered_at)
RANGE BETWEEN 300 PRECEDING AND CURRENT ROW
) AS rolling_count
FROM usage_events
)
WHERE rolling_count >= 10
))SQL";

// The integer columns of the first row, or zeros when the statement fails or has no row.
template <std::size_t N>
std::array<std::int64_t, N> integers_or_zero(database::Connection& connection, std::string_view sql,
                                             std::string_view bound = {}) {
  std::array<std::int64_t, N> values{};
  auto statement = connection.prepare(sql);
  if (!statement) return values;
  if (!bound.empty() && !statement->bind_text(1, bound)) return values;
  auto has_row = statement->step();
  if (!has_row || !*has_row) return values;
  for (std::size_t column = 0; column < N; ++column) {
    if (statement->column_type(static_cast<int>(column)) != SQLITE_INTEGER) return {};
    values[column] = statement->column_int64(static_cast<int>(column));
  }
  return values;
}

std::int64_t integer_or_zero(database::Connection& connection, std::string_view sql) {
  return integers_or_zero<1>(connection, sql)[0];
}

// Events of one action, whatever their feature and outcome; 0 when the statement fails.
std::int64_t count_action_events(database::Connection& connection, std::string_view action) {
  return integers_or_zero<1>(connection, "SELECT COUNT(*) FROM analytics_events WHERE action = ?1", action)[0];
}

constexpr std::string_view kUnlockStatement =
    "INSERT OR IGNORE INTO user_achievements (achievement_id, unlocked_at)\nVALUES (?1, ?2)";

void unlock_achievement(database::Connection& connection, std::string_view id, std::string_view unlocked_at) {
  auto statement = connection.prepare(kUnlockStatement);
  if (!statement || !statement->bind_text(1, id) || !statement->bind_text(2, unlocked_at)) return;
  (void)statement->run();
}

}  // namespace

AchievementMeasures collect_achievement_measures(database::Connection& connection, const XpSummary& summary,
                                                 Clock::WallTime now) {
  AchievementMeasures m;
  const auto [expansions, characters] = integers_or_zero<2>(connection, kExpansionTotals);
  m.expansions = expansions;
  m.expanded_characters = characters;
  m.snippets = integer_or_zero(connection, "SELECT COUNT(*) FROM snippets");
  m.support_events = integer_or_zero(connection, "SELECT COALESCE(SUM(support_context), 0) FROM analytics_events");
  m.focus_ms = integer_or_zero(connection, "SELECT COALESCE(SUM(focus_duration_ms), 0) FROM analytics_events");
  m.early_use = integer_or_zero(connection, kEarlyUse) != 0;
  m.night_use = integer_or_zero(connection, kNightUse) != 0;
  m.weekend_use = integer_or_zero(connection, kWeekendUse) != 0;
  m.burst_use = integer_or_zero(connection, kBurstUse) != 0;
  m.completed_tasks =
      integer_or_zero(connection, "SELECT COUNT(*) FROM todo_tasks WHERE status = 'completed' AND is_deleted = 0");
  m.vault_uses = integer_or_zero(connection, "SELECT COALESCE(SUM(usage_count), 0) FROM mfa_accounts");
  m.vault_accounts = integer_or_zero(connection, "SELECT COUNT(*) FROM mfa_accounts WHERE deleted_at IS NULL");
  m.stored_xp = integer_or_zero(connection, "SELECT current_xp FROM user_gamification WHERE id = 1");
  m.journal_generated = count_action_events(connection, "journal_generated");
  m.ai_turns_completed = count_action_events(connection, "ai_turn_completed");
  m.searches_completed = count_action_events(connection, "search_completed");
  m.clipboard_reused = count_action_events(connection, "clipboard_reused");
  m.ai_responses_inserted = count_action_events(connection, "ai_response_inserted");
  m.speech_dictated = count_action_events(connection, "speech_dictated");
  m.features = static_cast<std::int64_t>(summary.features.size());
  m.active_days = static_cast<std::int64_t>(summary.active_days.size());
  const Streaks streaks = compute_streaks(summary.active_days, local_date_of(now));
  m.current_streak = streaks.current;
  m.longest_streak = streaks.longest;
  return m;
}

std::map<std::string, AchievementProgress> achievement_progress(const AchievementMeasures& measures) {
  std::map<std::string, AchievementProgress> progress;
  for (const auto& achievement : kAchievements)
    progress.emplace(achievement.id,
                     AchievementProgress{std::max<std::int64_t>(achievement.measure(measures), 0), achievement.target});
  return progress;
}

void unlock_met_achievements(database::Connection& connection, const AchievementMeasures& measures,
                             std::string_view unlocked_at) {
  for (const auto& achievement : kAchievements)
    if (achievement.measure(measures) >= achievement.target) unlock_achievement(connection, achievement.id, unlocked_at);
}

Result<std::map<std::string, AchievementProgress>> compute_achievement_progress(database::Connection& connection,
                                                                                Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(XpSummary summary, compute_daily_xp(connection));
  return achievement_progress(collect_achievement_measures(connection, summary, now));
}

}  // namespace tavrelo::statistics
