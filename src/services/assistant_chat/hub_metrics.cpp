#include "services/assistant_chat/hub_metrics.h"

#include <string_view>

#include "database/shared_connection.h"
#include "utils/clock.h"

namespace tavrelo::assistant_chat {

namespace {

std::int64_t count_or_zero(database::Connection& connection, std::string_view sql) {
  auto statement = connection.prepare(sql);
  if (!statement.ok()) return 0;
  auto row = statement->step();
  return row.ok() && *row ? statement->column_int64(0) : 0;
}

}  // namespace

Result<HubMetrics> load_hub_metrics(const HubSources& sources) {
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Result<HubMetrics> {
    HubMetrics metrics;
    metrics.total_expansions =
        count_or_zero(connection, "SELECT COUNT(*) FROM analytics_events WHERE action = 'snippet_expanded'");
    metrics.active_days = count_or_zero(connection, "SELECT COUNT(DISTINCT DATE(occurred_at)) FROM analytics_events");
    if (sources.gamification) {
      if (auto state = sources.gamification(connection, process_clock().now()); state.ok()) {
        metrics.current_streak = state->current_streak;
        metrics.current_xp = state->current_xp;
        metrics.longest_streak = state->longest_streak;
      }
    }
    metrics.time_saved_minutes = metrics.total_expansions * 30 / 60;
    return metrics;
  });
}

}  // namespace tavrelo::assistant_chat
