#include "database/analytics/heatmap.h"

#include <chrono>

#include "database/shared_connection.h"
#include "utils/clock.h"
#include "utils/rfc3339.h"

namespace tavrelo::database {

namespace {

// Expansions are counted from the usage events, so the ledger's copies of them are left out.
constexpr std::string_view kHeatmapQuery = R"SQL(SELECT activity_date, COUNT(*)
             FROM (
                SELECT DATE(triggered_at, 'localtime') AS activity_date
                FROM usage_events
                WHERE datetime(triggered_at) >= datetime(?1)
                UNION ALL
                SELECT DATE(occurred_at, 'localtime') AS activity_date
                FROM analytics_events
                WHERE datetime(occurred_at) >= datetime(?1)
                  AND action != 'snippet_expanded'
             )
             GROUP BY activity_date
             ORDER BY activity_date ASC)SQL";

}  // namespace

Result<std::vector<HeatmapDay>> heatmap_data(std::uint32_t days) {
  // The cutoff comes from the same clock that stamps the events.
  const std::string cutoff = format_rfc3339(process_clock().now() - std::chrono::hours(24) * days);
  return shared_connection().with_connection([&](Connection& connection) -> Result<std::vector<HeatmapDay>> {
    TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kHeatmapQuery));
    TAVRELO_TRY(statement.bind_text(1, cutoff));
    std::vector<HeatmapDay> rows;
    for (;;) {
      TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
      if (!has_row) return rows;
      rows.push_back({statement.column_text(0), statement.column_int64(1)});
    }
  });
}

}  // namespace tavrelo::database
