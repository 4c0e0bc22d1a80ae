#include "clipboard/history/entry_by_id.h"

#include <string>
#include <string_view>

#include "clipboard/history/history_query.h"
#include "database/shared_connection.h"

namespace tavrelo::clipboard {

namespace {

constexpr int kTagsColumn = 9;

constexpr std::string_view kEntryById =
    "SELECT ch.id, ch.content, ch.content_type, ch.source_app, ch.created_at,\n"
    "                ch.image_data, ch.is_favorite, ch.html_content, ch.source_app_path,\n"
    "                GROUP_CONCAT(cet.tag, ',') AS tags, ch.pinned_order,\n"
    "                ch.use_count, ch.content_hash\n"
    "         FROM clipboard_history ch\n"
    "         LEFT JOIN clipboard_entry_tags cet ON ch.id = cet.entry_id\n"
    "         WHERE ch.id IN (?1)\n"
    "         GROUP BY ch.id";

std::vector<std::string> split_tags(std::string_view joined) {
  std::vector<std::string> tags;
  std::size_t start = 0;
  for (std::size_t comma = joined.find(','); comma != std::string_view::npos;
       comma = joined.find(',', start)) {
    tags.emplace_back(joined.substr(start, comma - start));
    start = comma + 1;
  }
  tags.emplace_back(joined.substr(start));
  return tags;
}

}  // namespace

Result<std::vector<ClipboardEntry>> get_clipboard_entry_by_id(std::int64_t id) {
  return database::shared_connection().with_connection(
      [id](database::Connection& connection) -> Result<std::vector<ClipboardEntry>> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kEntryById));
        TAVRELO_TRY(statement.bind_int64(1, id));
        std::vector<ClipboardEntry> entries;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
          if (!has_row) return entries;
          TAVRELO_ASSIGN_OR_RETURN(ClipboardEntry entry, map_history_row(statement));
          open_protected_content(entry);
          if (auto tags = statement.column_optional_text(kTagsColumn)) entry.tags = split_tags(*tags);
          entries.push_back(std::move(entry));
        }
      });
}

}  // namespace tavrelo::clipboard
