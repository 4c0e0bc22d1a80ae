#include "clipboard/history/history_changes.h"

#include "clipboard/history/content_hash.h"
#include "clipboard/history/content_types.h"
#include "clipboard/history/entry_tags.h"
#include "clipboard/history/history_events.h"
#include "clipboard/history/history_store.h"
#include "clipboard/history/sensitive_storage.h"
#include "database/analytics/analytics_cleanup.h"
#include "database/analytics/analytics_ids.h"
#include "database/blur_list.h"
#include "database/clipboard_search_index.h"
#include "database/shared_connection.h"
#include "database/snippets/snippet_analytics.h"
#include "sensitive_detector/detector.h"
#include "sensitive_detector/protection.h"

namespace tavrelo::clipboard {

namespace {

using database::Connection;

template <typename Work>
Status change_history(Work&& work) {
  TAVRELO_TRY(database::shared_connection().with_connection(std::forward<Work>(work)));
  announce_history_change();
  return {};
}

Status run(Connection& connection, std::string_view sql) {
  return connection.execute(sql);
}

}  // namespace

// Both caches are emptied before any page hears of the change: a page that reloads at the event
// would otherwise be answered from a cached page the change has made stale, and keep it.
void announce_history_change() {
  clear_clipboard_page_cache();
  invalidate_clipboard_history_cache();
  emit_clipboard_updated();
}

// Once the rows are gone the caches must forget them, even when the usage-event cleanup after
// the delete fails; that failure is still the call's answer.
Status clear_clipboard_history() {
  Status ledger_cleanup;
  TAVRELO_TRY(database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_TRY(database::delete_every_clipboard_entry(connection));
    ledger_cleanup = database::delete_analytics_by_feature(connection, database::AnalyticsFeature::Clipboard);
    if (!ledger_cleanup.ok()) return {};
    (void)run(connection, "PRAGMA wal_checkpoint(TRUNCATE)");
    (void)run(connection, "VACUUM");
    return {};
  }));
  announce_history_change();
  return ledger_cleanup;
}

Status set_clipboard_favorite(std::int64_t id, bool is_favorite) {
  return change_history([&](Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        auto statement, connection.prepare("UPDATE clipboard_history SET is_favorite = ?1 WHERE id = ?2"));
    TAVRELO_TRY(statement.bind_int64(1, is_favorite ? 1 : 0));
    TAVRELO_TRY(statement.bind_int64(2, id));
    return statement.run();
  });
}

Status update_clipboard_entry(std::int64_t id, const std::string& content,
                              const std::optional<std::string>& content_type) {
  // The text form of the hash whatever the type, and always of the clear text, so that a later
  // capture of the same secret finds this row.
  const std::string hash = clipboard_content_hash(content, kTextType);
  TAVRELO_ASSIGN_OR_RETURN(const StorableText storable, storable_text(content));

  TAVRELO_TRY(database::shared_connection().with_connection([&](Connection& connection) -> Status {
    const bool with_type = content_type.has_value();
    TAVRELO_ASSIGN_OR_RETURN(
        auto statement,
        connection.prepare(
            with_type ? "UPDATE clipboard_history SET content = ?1, content_hash = ?2, content_type = ?3 "
                        "WHERE id = ?4"
                      : "UPDATE clipboard_history SET content = ?1, content_hash = ?2 WHERE id = ?3"));
    TAVRELO_TRY(statement.bind_text(1, storable.stored));
    TAVRELO_TRY(statement.bind_text(2, hash));
    if (with_type) TAVRELO_TRY(statement.bind_text(3, *content_type));
    TAVRELO_TRY(statement.bind_int64(with_type ? 4 : 3, id));
    return statement.run();
  }));

  if (storable.sensitive) mark_entry_sensitive(id);
  announce_history_change();
  return {};
}

Status delete_clipboard_entry(std::int64_t id) {
  Status ledger_cleanup;
  TAVRELO_TRY(database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(auto statement,
                             connection.prepare("DELETE FROM clipboard_history WHERE id = ?1"));
    TAVRELO_TRY(statement.bind_int64(1, id));
    TAVRELO_TRY(statement.run());
    ledger_cleanup = database::delete_analytics_by_source(
        connection, database::opaque_source_id("clipboard", std::to_string(id)));
    return {};
  }));
  announce_history_change();
  return ledger_cleanup;
}

}  // namespace tavrelo::clipboard
