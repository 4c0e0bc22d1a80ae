#include "activity/store/activity_readers.h"

#include <string_view>

#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

constexpr std::string_view kEventColumns =
    "SELECT timestamp_start, timestamp_end, app_name, window_title, tab_title, browser_domain, "
    "active_file_title, event_type, event_value, privacy_level, created_at FROM raw_events ";
constexpr std::string_view kSessionColumns =
    "SELECT session_start, session_end, focus_session_type, project_tag, topic_cluster, "
    "context_switch_count, "
    "output_counter, blocker_signal, evidence_density_score FROM derived_sessions ";

// Times are bound as the capture writes them, so the database's text comparison orders them.
Status bind_time(database::Statement& statement, int index, Clock::WallTime time) {
  return statement.bind_text(index, format_rfc3339(time));
}

template <typename Row, typename Decode, typename Bind>
Result<std::vector<Row>> read_rows(database::Connection& connection, std::string_view sql, Bind&& bind,
                                   Decode&& decode) {
  TAVRELO_ASSIGN_OR_RETURN(auto query, connection.prepare(sql));
  TAVRELO_TRY(bind(query));
  std::vector<Row> rows;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, query.step());
    if (!has_row) return rows;
    TAVRELO_ASSIGN_OR_RETURN(Row row, decode(query));
    rows.push_back(std::move(row));
  }
}

template <typename Bind>
Result<std::vector<RawActivityEvent>> read_events(database::Connection& connection, std::string_view tail,
                                                  Bind&& bind) {
  return read_rows<RawActivityEvent>(connection, std::string(kEventColumns) + std::string(tail),
                                     std::forward<Bind>(bind), raw_event_from_row);
}

template <typename Bind>
Result<std::vector<DerivedSession>> read_sessions(database::Connection& connection, std::string_view tail,
                                                  Bind&& bind) {
  return read_rows<DerivedSession>(connection, std::string(kSessionColumns) + std::string(tail),
                                   std::forward<Bind>(bind), derived_session_from_row);
}

}  // namespace

Result<std::vector<RawActivityEvent>> list_recent_raw_events(database::Connection& connection,
                                                             std::int64_t limit) {
  return read_events(connection, "ORDER BY created_at DESC, id ASC LIMIT ?1",
                     [limit](database::Statement& query) { return query.bind_int64(1, limit); });
}

Result<std::vector<RawActivityEvent>> list_raw_events_between(database::Connection& connection,
                                                              Clock::WallTime start, Clock::WallTime end) {
  return read_events(connection,
                     "WHERE created_at >= ?1 AND created_at < ?2 ORDER BY created_at DESC, id ASC",
                     [start, end](database::Statement& query) -> Status {
                       TAVRELO_TRY(bind_time(query, 1, start));
                       return bind_time(query, 2, end);
                     });
}

Result<std::vector<DerivedSession>> list_recent_sessions(database::Connection& connection,
                                                         std::int64_t limit) {
  return read_sessions(connection, "ORDER BY session_end DESC LIMIT ?1",
                       [limit](database::Statement& query) { return query.bind_int64(1, limit); });
}

Result<std::vector<DerivedSession>> list_sessions_ending_since(database::Connection& connection,
                                                               Clock::WallTime since) {
  return read_sessions(connection, "WHERE session_end >= ?1 ORDER BY session_end DESC",
                       [since](database::Statement& query) { return bind_time(query, 1, since); });
}

}  // namespace tavrelo::activity
