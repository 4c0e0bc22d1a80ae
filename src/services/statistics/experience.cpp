#include "services/statistics/experience.h"

#include <array>
#include <cmath>

#include "database/column_reads.h"
#include "services/statistics/saturating.h"

namespace tavrelo::statistics {

namespace {

constexpr std::string_view kExpansionsPerDay = R"SQL(SELECT DATE(triggered_at, 'localtime'), COUNT(*)
FROM usage_events
GROUP BY DATE(triggered_at, 'localtime'))SQL";

constexpr std::string_view kLedgerGroupsPerDay =
    R"SQL(SELECT DATE(occurred_at, 'localtime'), feature, action, outcome, COUNT(*),
COALESCE(SUM(focus_duration_ms), 0), COALESCE(SUM(support_context), 0)
FROM analytics_events
GROUP BY DATE(occurred_at, 'localtime'), feature, action, outcome)SQL";

constexpr std::string_view kExpansionFeature = "tavrelo";

struct ActionRate {
  std::string_view action;
  std::uint32_t weight;
  std::uint32_t cap;
};

// Actions not listed earn nothing (expansions earn through the usage log only).
constexpr std::array<ActionRate, 22> kActionRates{{
    {"snippet_created", 12, 36},
    {"snippet_updated", 4, 20},
    {"clipboard_reused", 3, 45},
    {"clipboard_searched", 1, 10},
    {"ai_turn_completed", 6, 120},
    {"ai_turn_failed", 1, 5},
    {"ai_response_copied", 3, 30},
    {"ai_response_inserted", 4, 40},
    {"search_completed", 2, 60},
    {"search_result_opened", 2, 40},
    {"companion_session_started", 5, 10},
    {"journal_generated", 20, 20},
    {"journal_edited", 4, 12},
    {"journal_corrected", 3, 9},
    {"journal_opened", 1, 3},
    {"journal_copied", 2, 6},
    {"journal_exported", 3, 6},
    {"task_created", 2, 20},
    {"task_completed_p1", 50, 500},
    {"task_completed_p2", 30, 300},
    {"task_completed_p3", 15, 150},
    {"task_completed_p4", 5, 100},
}};

// Expansions earn from the usage log; a failed search earns less than a successful one.
constexpr ActionRate kExpansionRate{"", 2, 120};
constexpr ActionRate kFailedSearchRate{"search_completed", 1, 10};

constexpr std::uint32_t rate_xp(const ActionRate& rate, std::uint32_t count) {
  return std::min(saturating_mul(rate.weight, count), rate.cap);
}

const ActionRate* find_rate(std::string_view action) {
  for (const auto& rate : kActionRates)
    if (rate.action == action) return &rate;
  return nullptr;
}

constexpr std::uint32_t kTrackerBaseXp = 20;
constexpr std::uint32_t kTrackerCapXp = 68;
constexpr std::int64_t kTrackerFocusStepMs = 600'000;

std::uint32_t tracker_day_xp(std::int64_t focus_sum_ms) {
  const std::int64_t steps = std::max<std::int64_t>(focus_sum_ms, 0) / kTrackerFocusStepMs;
  return std::min<std::uint32_t>(saturating_add(kTrackerBaseXp, clamp_to_u32(steps)), kTrackerCapXp);
}

void add_xp(std::map<std::string, std::uint32_t>& xp_by_feature, std::string_view feature, std::uint32_t xp) {
  auto& slot = xp_by_feature[std::string(feature)];
  slot = saturating_add(slot, xp);
}

Status add_expansion_days(database::Connection& connection, XpSummary& summary) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kExpansionsPerDay));
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) return {};
    TAVRELO_ASSIGN_OR_RETURN(std::string day, database::read_text_column(statement, 0));
    TAVRELO_ASSIGN_OR_RETURN(std::int64_t count, database::read_int64_column(statement, 1));
    if (auto date = parse_iso_date(day)) summary.active_days.insert(*date);
    summary.features.insert(std::string(kExpansionFeature));
    add_xp(summary.xp_by_feature, kExpansionFeature, rate_xp(kExpansionRate, clamp_to_u32(count)));
  }
}

// Returns the support-flagged events per day text, counted only in groups that earned points.
Result<std::map<std::string, std::uint32_t>> add_ledger_groups(database::Connection& connection,
                                                               XpSummary& summary) {
  std::map<std::string, std::uint32_t> support_per_day;
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kLedgerGroupsPerDay));
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) return support_per_day;
    TAVRELO_ASSIGN_OR_RETURN(std::string day, database::read_text_column(statement, 0));
    TAVRELO_ASSIGN_OR_RETURN(std::string feature, database::read_text_column(statement, 1));
    TAVRELO_ASSIGN_OR_RETURN(std::string action, database::read_text_column(statement, 2));
    TAVRELO_ASSIGN_OR_RETURN(std::string outcome, database::read_text_column(statement, 3));
    TAVRELO_ASSIGN_OR_RETURN(std::int64_t count, database::read_int64_column(statement, 4));
    TAVRELO_ASSIGN_OR_RETURN(std::int64_t focus_sum, database::read_int64_column(statement, 5));
    TAVRELO_ASSIGN_OR_RETURN(std::int64_t support_sum, database::read_int64_column(statement, 6));

    const std::uint32_t xp = action_xp(action, outcome, clamp_to_u32(count), focus_sum);
    if (xp == 0) continue;
    if (auto date = parse_iso_date(day)) summary.active_days.insert(*date);
    summary.features.insert(feature);
    add_xp(summary.xp_by_feature, feature, xp);
    auto& tally = support_per_day[day];
    tally = saturating_add(tally, clamp_to_u32(support_sum));
  }
}

constexpr std::uint32_t kSupportBonusCapPerDay = 20;
constexpr std::uint32_t kActiveDayBonus = 10;

}  // namespace

std::uint32_t action_xp(std::string_view action, std::string_view outcome, std::uint32_t count,
                        std::int64_t focus_sum_ms) {
  if (action == "tracker_day_summarized") return tracker_day_xp(focus_sum_ms);
  if (action == kFailedSearchRate.action && outcome == "failure") return rate_xp(kFailedSearchRate, count);
  const ActionRate* rate = find_rate(action);
  return rate == nullptr ? 0 : rate_xp(*rate, count);
}

Result<XpSummary> compute_daily_xp(database::Connection& connection) {
  XpSummary summary;
  TAVRELO_TRY(add_expansion_days(connection, summary));
  TAVRELO_ASSIGN_OR_RETURN(auto support_per_day, add_ledger_groups(connection, summary));

  std::uint32_t bonus = 0;
  for (const auto& [day, tally] : support_per_day)
    bonus = saturating_add(bonus, std::min(tally, kSupportBonusCapPerDay));
  bonus = saturating_add(bonus, saturating_mul(kActiveDayBonus, clamp_to_u32(static_cast<std::int64_t>(
                                                                    summary.active_days.size()))));
  add_xp(summary.xp_by_feature, kCrossFeature, bonus);

  for (const auto& [feature, xp] : summary.xp_by_feature) summary.total_xp = saturating_add(summary.total_xp, xp);
  return summary;
}

std::uint32_t xp_for_level(std::uint32_t level) {
  if (level < 2) return 0;
  const double xp = std::round(100.0 * std::pow(static_cast<double>(level - 1), 1.5));
  return xp >= static_cast<double>(kMaxXp) ? kMaxXp : static_cast<std::uint32_t>(xp);
}

std::uint32_t level_for_xp(std::uint32_t xp) {
  for (std::uint32_t level = kMaxLevel; level >= 2; --level)
    if (xp >= xp_for_level(level)) return level;
  return 1;
}

std::uint32_t next_level_xp(std::uint32_t level) {
  return xp_for_level(level < kMaxLevel ? level + 1 : kMaxLevel);
}

}  // namespace tavrelo::statistics
