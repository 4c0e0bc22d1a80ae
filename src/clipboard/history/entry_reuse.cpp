#include "clipboard/history/entry_reuse.h"

#include "clipboard/history/clipboard_analytics.h"
#include "database/shared_connection.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kNoSuchEntry = "Query returned no rows";

struct EntryContent {
  std::string content;
  std::string content_type;
};

Result<EntryContent> read_entry(database::Connection& connection, std::int64_t id) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto statement,
      connection.prepare("SELECT content, content_type FROM clipboard_history WHERE id = ?1"));
  TAVRELO_TRY(statement.bind_int64(1, id));
  TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
  if (!has_row) return Error(std::string(kNoSuchEntry));
  return EntryContent{statement.column_text(0), statement.column_text(1)};
}

}  // namespace

Status paste_clipboard_entry(std::int64_t id) {
  return database::shared_connection().with_connection([id](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(const EntryContent entry, read_entry(connection, id));
    TAVRELO_ASSIGN_OR_RETURN(
        auto update,
        connection.prepare("UPDATE clipboard_history SET use_count = use_count + 1 WHERE id = ?1"));
    TAVRELO_TRY(update.bind_int64(1, id));
    TAVRELO_TRY(update.run());
    record_clipboard_analytics(connection, id, database::AnalyticsAction::ClipboardReused, entry.content,
                               entry.content_type, now_rfc3339());
    return {};
  });
}

}  // namespace tavrelo::clipboard
