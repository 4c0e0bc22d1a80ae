#include "services/companion/companion_store.h"

#include <algorithm>
#include <initializer_list>

#include "database/snippets/snippet_analytics.h"
#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "database/shared_connection.h"
#include "utils/rfc3339.h"

namespace tavrelo::companion {

namespace {

using database::Connection;
using database::Statement;

std::string now_text() { return companion_timestamp(process_clock().now()); }

std::string companion_source_id(std::string_view session_id) {
  return database::opaque_source_id("companion", session_id);
}

Status record_session_started(Connection& connection, std::string_view session_id) {
  database::AnalyticsMetrics metrics;
  auto recorded = database::track_analytics_event(
      connection, format_rfc3339(process_clock().now()), database::AnalyticsFeature::AiCompanion,
      database::AnalyticsAction::CompanionSessionStarted, database::AnalyticsOutcome::Success,
      companion_source_id(session_id), database::AnalyticsSurface::AiCompanion, metrics);
  if (!recorded) return recorded.error();
  return {};
}

// Runs `sql` with the texts bound to ?1, ?2, ... in order.
Status run_with_texts(Connection& connection, std::string_view sql, std::initializer_list<std::string_view> texts) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(sql));
  int index = 1;
  for (const std::string_view text : texts) TAVRELO_TRY(statement.bind_text(index++, text));
  return statement.run();
}

}  // namespace

std::string companion_timestamp(Clock::WallTime time) {
  // "2026-01-05T09:30:00Z" → "2026-01-05 09:30:00"
  std::string text = format_rfc3339(time, SecondFraction::None, UtcOffset::Zulu);
  text.resize(19);
  text[10] = ' ';
  return text;
}

Status insert_companion_message(std::string_view session_id, std::string_view role, std::string_view content) {
  const std::string created_at = now_text();
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(Statement statement,
                             connection.prepare("INSERT INTO companion_chat_history (session_id, role, content, "
                                                "created_at) VALUES (?1, ?2, ?3, ?4)"));
    TAVRELO_TRY(statement.bind_text(1, session_id));
    TAVRELO_TRY(statement.bind_text(2, role));
    TAVRELO_TRY(statement.bind_text(3, content));
    TAVRELO_TRY(statement.bind_text(4, created_at));
    return statement.run();
  });
}

Result<std::int64_t> touch_companion_session(std::string_view session_id) {
  const std::string now = now_text();
  return database::shared_connection().with_connection([&](Connection& connection) -> Result<std::int64_t> {
    TAVRELO_ASSIGN_OR_RETURN(
        Statement read, connection.prepare("SELECT user_message_count FROM companion_sessions WHERE session_id = ?1"));
    TAVRELO_TRY(read.bind_text(1, session_id));
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, read.step());
    if (has_row) {
      const std::int64_t count = read.column_int64(0) + 1;
      TAVRELO_ASSIGN_OR_RETURN(Statement update,
                               connection.prepare("UPDATE companion_sessions SET updated_at = ?1, "
                                                  "user_message_count = ?2 WHERE session_id = ?3"));
      TAVRELO_TRY(update.bind_text(1, now));
      TAVRELO_TRY(update.bind_int64(2, count));
      TAVRELO_TRY(update.bind_text(3, session_id));
      TAVRELO_TRY(update.run());
      return count;
    }
    TAVRELO_ASSIGN_OR_RETURN(
        Statement insert,
        connection.prepare("INSERT INTO companion_sessions (session_id, title, created_at, updated_at, "
                           "title_updated_at, user_message_count) VALUES (?1, '', ?2, ?2, NULL, 1)"));
    TAVRELO_TRY(insert.bind_text(1, session_id));
    TAVRELO_TRY(insert.bind_text(2, now));
    TAVRELO_TRY(insert.run());
    // The session exists either way; a ledger that refuses the event does not undo it.
    (void)record_session_started(connection, session_id);
    return std::int64_t{1};
  });
}

Result<std::vector<HistoryMessage>> load_companion_history(std::string_view session_id, std::int64_t limit) {
  return database::shared_connection().with_connection(
      [&](Connection& connection) -> Result<std::vector<HistoryMessage>> {
        TAVRELO_ASSIGN_OR_RETURN(Statement statement,
                                 connection.prepare("SELECT role, content FROM companion_chat_history WHERE "
                                                    "session_id = ?1 ORDER BY created_at DESC, id DESC LIMIT ?2"));
        TAVRELO_TRY(statement.bind_text(1, session_id));
        TAVRELO_TRY(statement.bind_int64(2, limit));
        std::vector<HistoryMessage> messages;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
          if (!has_row) break;
          messages.push_back({statement.column_text(0), statement.column_text(1)});
        }
        std::reverse(messages.begin(), messages.end());
        return messages;
      });
}

Status clear_companion_session(std::string_view session_id) {
  const std::string source_id = companion_source_id(session_id);
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_TRY(run_with_texts(connection, "DELETE FROM companion_chat_history WHERE session_id = ?1", {session_id}));
    TAVRELO_TRY(run_with_texts(connection, "DELETE FROM companion_sessions WHERE session_id = ?1", {session_id}));
    return database::delete_analytics_by_source(connection, source_id);
  });
}

Status prune_companion_history(std::int64_t days) {
  const std::string modifier = "-" + std::to_string(days) + " days";
  const std::string now = now_text();
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_TRY(run_with_texts(connection, "DELETE FROM companion_chat_history WHERE created_at < datetime(?2, ?1)",
                               {modifier, now}));
    return run_with_texts(connection, "DELETE FROM companion_sessions WHERE updated_at < datetime(?2, ?1)",
                          {modifier, now});
  });
}

}  // namespace tavrelo::companion
