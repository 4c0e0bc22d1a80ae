#include "clipboard/history/history_store.h"

#include "clipboard/history/clipboard_analytics.h"
#include "clipboard/history/content_hash.h"
#include "clipboard/history/content_types.h"
#include "clipboard/history/entry_tags.h"
#include "clipboard/history/history_changes.h"
#include "clipboard/history/history_events.h"
#include "clipboard/history/ocr_queue.h"
#include "clipboard/history/retention.h"
#include "clipboard/history/sensitive_purge.h"
#include "database/blur_list.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "sensitive_detector/detector.h"
#include "sensitive_detector/protection.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kPurgeEnabledPreference = "clipboard_sensitive_purge_enabled";
constexpr std::string_view kPurgeSecondsPreference = "clipboard_sensitive_purge_secs";

// What one store writes, worked out before the connection is locked.
struct PreparedEntry {
  const NewClipboardEntry& input;
  std::string hash;
  std::string created_at;
  Clock::WallTime now;
  bool sensitive = false;
  std::string stored_content;  // protected when sensitive
};

struct StoreOutcome {
  std::int64_t id = 0;
  bool inserted = false;
};

std::optional<std::int64_t> find_by_hash(database::Connection& connection, std::string_view hash) {
  auto statement = connection.prepare("SELECT id FROM clipboard_history WHERE content_hash = ?1 LIMIT 1");
  if (!statement || !statement->bind_text(1, hash)) return std::nullopt;
  auto has_row = statement->step();
  if (!has_row.ok() || !*has_row) return std::nullopt;
  return statement->column_int64(0);
}

void bump(database::Connection& connection, std::int64_t id, std::string_view created_at) {
  auto statement = connection.prepare(
      "UPDATE clipboard_history SET created_at = ?1, use_count = use_count + 1 WHERE id = ?2");
  if (!statement) return;
  if (statement->bind_text(1, created_at) && statement->bind_int64(2, id)) (void)statement->run();
}

Result<std::int64_t> insert(database::Connection& connection, const PreparedEntry& entry) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto statement,
      connection.prepare(
          "INSERT INTO clipboard_history (content, content_type, source_app, created_at, image_data, "
          "html_content, source_app_path, content_hash) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
  const auto& input = entry.input;
  TAVRELO_TRY(statement.bind_text(1, entry.stored_content));
  TAVRELO_TRY(statement.bind_text(2, input.content_type));
  TAVRELO_TRY(statement.bind_optional_text(3, input.source_app));
  TAVRELO_TRY(statement.bind_text(4, entry.created_at));
  TAVRELO_TRY(statement.bind_optional_text(5, input.image_data));
  // The HTML of a sensitive text holds the same secret in the clear: it is not kept.
  TAVRELO_TRY(statement.bind_optional_text(6, entry.sensitive ? std::nullopt : input.html_content));
  TAVRELO_TRY(statement.bind_optional_text(7, input.source_app_path));
  TAVRELO_TRY(statement.bind_text(8, entry.hash));
  TAVRELO_TRY(statement.run());
  return static_cast<std::int64_t>(sqlite3_last_insert_rowid(connection.handle()));
}

// The database work of one store, under the connection's lock from the lookup to the retention.
Result<StoreOutcome> store_locked(database::Connection& connection, const PreparedEntry& entry) {
  if (auto existing = find_by_hash(connection, entry.hash)) {
    bump(connection, *existing, entry.created_at);
    TAVRELO_TRY(apply_clipboard_retention(connection, read_retention(connection), entry.now));
    record_clipboard_analytics(connection, *existing, database::AnalyticsAction::ClipboardCaptured,
                               entry.input.content, entry.input.content_type, entry.created_at);
    return StoreOutcome{*existing, false};
  }
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t id, insert(connection, entry));
  record_clipboard_analytics(connection, id, database::AnalyticsAction::ClipboardCaptured,
                             entry.input.content, entry.input.content_type, entry.created_at);
  TAVRELO_TRY(apply_clipboard_retention(connection, read_retention(connection), entry.now));
  return StoreOutcome{id, true};
}

std::optional<std::string> preference_or_none(std::string_view key) {
  auto value = database::fetch_preference(key);
  if (!value.ok()) return std::nullopt;
  return *value;
}

void schedule_purge_if_enabled(std::int64_t id) {
  if (preference_or_none(kPurgeEnabledPreference) != "true") return;
  run_sensitive_purge(id, purge_delay_seconds(preference_or_none(kPurgeSecondsPreference).value_or("")));
}

void after_insert(const PreparedEntry& entry, std::int64_t id) {
  const auto& input = entry.input;
  if (input.content_type == kImageType && input.image_data) (void)ocr_queue().offer({*input.image_data, id});
  if (!entry.sensitive) return;
  database::blur_item({std::string(database::kClipboardItemType), std::to_string(id)});
  (void)insert_clipboard_tag(id, kSensitiveTag);
  schedule_purge_if_enabled(id);
}

}  // namespace

Result<std::int64_t> add_clipboard_entry(const NewClipboardEntry& entry) {
  const Clock::WallTime now = process_clock().now();
  PreparedEntry prepared{entry, clipboard_content_hash(entry.content, entry.content_type, entry.image_data),
                         format_rfc3339(now), now};
  prepared.sensitive = sensitive_detector::is_sensitive_text(entry.content);
  if (prepared.sensitive) {
    // Protected before anything is written: a secret never reaches the file in the clear.
    auto protected_content = sensitive_detector::dpapi_protect(entry.content);
    if (!protected_content) return Error(std::string(kSensitiveNotProtected));
    prepared.stored_content = std::move(*protected_content);
  } else {
    prepared.stored_content = entry.content;
  }

  TAVRELO_ASSIGN_OR_RETURN(const StoreOutcome outcome, database::shared_connection().with_connection(
                                                           [&](database::Connection& connection) {
                                                             return store_locked(connection, prepared);
                                                           }));
  if (outcome.inserted) after_insert(prepared, outcome.id);
  // A page read between the monitor's emptying of the page cache and this write would otherwise
  // stay cached without the new entry.
  announce_history_change();
  return outcome.id;
}

}  // namespace tavrelo::clipboard
