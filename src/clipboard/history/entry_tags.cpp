#include "clipboard/history/entry_tags.h"

#include "clipboard/history/history_changes.h"
#include "clipboard/history/text_case.h"
#include "database/shared_connection.h"
#include "sensitive_detector/text_spans.h"

namespace tavrelo::clipboard {

std::string normalize_tag(std::string_view tag) {
  return unicode_lower(sensitive_detector::trim_unicode_space(tag));
}

Status insert_clipboard_tag(std::int64_t entry_id, std::string_view tag) {
  const std::string normalized = normalize_tag(tag);
  if (normalized.empty() || normalized.size() > kMaxTagBytes) return Error(std::string(kInvalidTagLength));
  TAVRELO_TRY(database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        auto statement,
        connection.prepare("INSERT OR IGNORE INTO clipboard_entry_tags (entry_id, tag) VALUES (?1, ?2)"));
    TAVRELO_TRY(statement.bind_int64(1, entry_id));
    TAVRELO_TRY(statement.bind_text(2, normalized));
    return statement.run();
  }));
  // A cached page would hide the new tag from the pages that reload on the event.
  announce_history_change();
  return {};
}

Status remove_clipboard_tag(std::int64_t entry_id, std::string_view tag) {
  const std::string normalized = normalize_tag(tag);
  TAVRELO_TRY(database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        auto statement,
        connection.prepare("DELETE FROM clipboard_entry_tags WHERE entry_id = ?1 AND tag = ?2"));
    TAVRELO_TRY(statement.bind_int64(1, entry_id));
    TAVRELO_TRY(statement.bind_text(2, normalized));
    return statement.run();
  }));
  announce_history_change();
  return {};
}

Status save_clipboard_tag_color(std::string_view tag, std::string_view color) {
  const std::string normalized = normalize_tag(tag);
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        auto statement, connection.prepare("INSERT INTO clipboard_tag_colors (tag, color) VALUES (?1, ?2)\n"
                                           "         ON CONFLICT(tag) DO UPDATE SET color = excluded.color"));
    TAVRELO_TRY(statement.bind_text(1, normalized));
    TAVRELO_TRY(statement.bind_text(2, color));
    return statement.run();
  });
}

Result<std::vector<TagWithColor>> list_clipboard_tags() {
  return database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<std::vector<TagWithColor>> {
        TAVRELO_ASSIGN_OR_RETURN(
            auto statement,
            connection.prepare("SELECT cet.tag, COALESCE(ctc.color, '#808080') AS color, COUNT(*) AS cnt\n"
                               "         FROM clipboard_entry_tags cet\n"
                               "         LEFT JOIN clipboard_tag_colors ctc ON cet.tag = ctc.tag\n"
                               "         GROUP BY cet.tag\n"
                               "         ORDER BY cnt DESC, cet.tag ASC"));
        std::vector<TagWithColor> tags;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
          if (!has_row) break;
          tags.push_back({statement.column_text(0), statement.column_text(1), statement.column_int64(2)});
        }
        return tags;
      });
}

}  // namespace tavrelo::clipboard
