#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"

// Read-only summaries of snippet expansions (`usage_events`) and of how much content the program
// holds. Each runs under the caller's lock; local days, weekdays and hours follow TZ, and every
// window is measured from the given `now` by instants, whatever form a row's time was stored in.
namespace tavrelo::statistics {

struct TopSnippet {
  std::string keyword;
  std::string name;
  std::int64_t trigger_count = 0;
  double percentage = 0.0;  // share of the returned rows' total, 0–100, not rounded
  std::string uuid;
};

// {"total_triggers", "total_chars_saved", "installation_date"}; a missing installation date is
// the current time (not stored).
Result<Json> usage_summary(database::Connection& connection, Clock::WallTime now);
// [total, enabled, ai_generated, with_embedding]; deleted rows count too.
Result<Json> snippet_counts(database::Connection& connection);
// {"snippets", "groups", "clipboard", "chat"}; a count that cannot be read is 0.
Json comprehensive_counts(database::Connection& connection);
// [[group id or null, count], …] in the database's grouping order.
Result<Json> snippet_count_by_group(database::Connection& connection);
// [local hour, count] of the busiest hour of day over the whole log; [0, 0] when empty.
Result<Json> peak_hour(database::Connection& connection);
// The most expanded snippets of the last seven days (7 × 24 hours before `now`), at most `limit`.
Result<std::vector<TopSnippet>> top_snippets(database::Connection& connection, std::uint32_t limit,
                                             Clock::WallTime now);
// {"daily": [[weekday "0"–"6", count], …]} over the last 144 hours, weekdays without expansions absent.
Result<Json> weekly_chart(database::Connection& connection, Clock::WallTime now);
// The newest `limit` expansions, newest first.
Result<Json> recent_activity(database::Connection& connection, std::uint32_t limit);

Json top_snippets_json(const std::vector<TopSnippet>& snippets);

}  // namespace tavrelo::statistics
