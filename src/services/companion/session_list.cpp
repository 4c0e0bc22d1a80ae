#include "services/companion/session_list.h"

#include "database/shared_connection.h"
#include "services/companion/session_preview.h"

namespace tavrelo::companion {

namespace {

// The latest user message of each session (newest time, then highest id), with the summary row's
// time and title when it has one. One index probe per session (idx_companion_history_latest_user)
// instead of numbering every user message of every session.
constexpr std::string_view kSessionListSql = R"(
WITH Latest AS (
  SELECT (SELECT h.id FROM companion_chat_history h
          WHERE h.role = 'user' AND h.session_id = u.session_id
          ORDER BY h.created_at DESC, h.id DESC LIMIT 1) AS id
  FROM (SELECT DISTINCT session_id FROM companion_chat_history WHERE role = 'user') u
)
SELECT m.session_id, COALESCE(NULLIF(s.updated_at, ''), m.created_at) AS created_at,
       COALESCE(s.title, '') AS title, m.content
FROM Latest
JOIN companion_chat_history m ON m.id = Latest.id
LEFT JOIN companion_sessions s ON s.session_id = m.session_id
ORDER BY created_at DESC)";

}  // namespace

Result<std::vector<CompanionSession>> list_companion_sessions() {
  // The rows carry the latest message itself until the lock is released.
  auto sessions = database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<std::vector<CompanionSession>> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kSessionListSql));
        std::vector<CompanionSession> sessions;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
          if (!has_row) return sessions;
          sessions.push_back({statement.column_text(0), statement.column_text(1), statement.column_text(2),
                              statement.column_text(3)});
        }
      });
  if (!sessions) return sessions;
  for (CompanionSession& session : *sessions) session.preview = session_preview(session.preview);
  return sessions;
}

}  // namespace tavrelo::companion
