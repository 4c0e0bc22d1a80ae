#pragma once

#include <string_view>

// The statement texts of the snippets table, with the one column list every full read and write
// shares (`is_favorite` after `hotkey`, so parameter and row positions agree everywhere).
namespace tavrelo::database::snippet_sql {

#define TAVRELO_SNIPPET_COLUMNS                                                                           \
  "uuid, name, keyword, snippet, description, matching_mode, case_sensitivity, group_id, enabled, "       \
  "created_at, modified_at, last_used_at, ai_generated, image_data, content_type, file_data, file_path, " \
  "file_type, app_whitelist, app_blacklist, hotkey, is_favorite, attachments"
#define TAVRELO_SNIPPET_VALUES \
  "(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19,?20,?21,?22,?23)"

// A malformed `attachments` text counts as -1 here (not an error for the whole list); the row
// mapper reads it as no attachments and logs the fault once.
#define TAVRELO_SUMMARY_SELECT                                                                             \
  "SELECT uuid, name, keyword, snippet, description, matching_mode, case_sensitivity, group_id, "          \
  "enabled, is_favorite, created_at, modified_at, last_used_at, ai_generated, content_type, file_path, "   \
  "file_type, app_whitelist, app_blacklist, hotkey, "                                                      \
  "CASE WHEN attachments IS NULL THEN 0 WHEN json_valid(attachments) THEN json_array_length(attachments) " \
  "ELSE -1 END AS attachment_count FROM snippets"

inline constexpr std::string_view kColumns = TAVRELO_SNIPPET_COLUMNS;
inline constexpr std::string_view kSelectAll =
    "SELECT " TAVRELO_SNIPPET_COLUMNS " FROM snippets ORDER BY is_favorite DESC, modified_at DESC";
inline constexpr std::string_view kSelectByUuid =
    "SELECT " TAVRELO_SNIPPET_COLUMNS " FROM snippets WHERE uuid = ?1";
// Nested snippets: the exact keyword, enabled or not.
inline constexpr std::string_view kSelectByKeyword =
    "SELECT " TAVRELO_SNIPPET_COLUMNS " FROM snippets WHERE keyword = ?1 LIMIT 1";
inline constexpr std::string_view kInsert =
    "INSERT INTO snippets (" TAVRELO_SNIPPET_COLUMNS ") VALUES " TAVRELO_SNIPPET_VALUES;
inline constexpr std::string_view kInsertOrIgnore =
    "INSERT OR IGNORE INTO snippets (" TAVRELO_SNIPPET_COLUMNS ") VALUES " TAVRELO_SNIPPET_VALUES;
inline constexpr std::string_view kUpdate =
    "UPDATE snippets SET name=?1, keyword=?2, snippet=?3, description=?4, matching_mode=?5, "
    "case_sensitivity=?6, group_id=?7, enabled=?8, is_favorite=?9, modified_at=?10, last_used_at=?11, "
    "ai_generated=?12, image_data=?13, content_type=?14, file_data=?15, file_path=?16, file_type=?17, "
    "app_whitelist=?18, app_blacklist=?19, hotkey=?20, attachments=?21, logical_clock=logical_clock+1 "
    "WHERE uuid=?22";
inline constexpr std::string_view kCountAll = "SELECT COUNT(*) FROM snippets";
inline constexpr std::string_view kCountKeyword = "SELECT COUNT(*) FROM snippets WHERE keyword = ?1";
inline constexpr std::string_view kCountKeywordElsewhere =
    "SELECT COUNT(*) FROM snippets WHERE keyword = ?1 AND uuid != ?2";
// The whole list is ordered by the caller: sorting 10,000 full rows in SQLite's sorter costs more
// than reading them.
inline constexpr std::string_view kSelectSummariesUnordered = TAVRELO_SUMMARY_SELECT;
// A page picks its rows by the sort keys alone and only then reads those rows' columns.
#define TAVRELO_PAGE_ORDER " ORDER BY is_favorite DESC, modified_at DESC"
inline constexpr std::string_view kSelectSummariesPage =
    TAVRELO_SUMMARY_SELECT " WHERE rowid IN (SELECT rowid FROM snippets WHERE enabled = 1" TAVRELO_PAGE_ORDER
                           " LIMIT ?1 OFFSET ?2)" TAVRELO_PAGE_ORDER;
inline constexpr std::string_view kSelectSummariesPageSearch = TAVRELO_SUMMARY_SELECT
    " WHERE rowid IN (SELECT rowid FROM snippets WHERE enabled = 1"
    " AND (name LIKE ?1 OR keyword LIKE ?1 OR snippet LIKE ?1 OR description LIKE ?1)" TAVRELO_PAGE_ORDER
    " LIMIT ?2 OFFSET ?3)" TAVRELO_PAGE_ORDER;
#undef TAVRELO_PAGE_ORDER
inline constexpr std::string_view kSetFavorite =
    "UPDATE snippets SET is_favorite = ?1, modified_at = ?2 WHERE uuid = ?3";
inline constexpr std::string_view kSetEnabled =
    "UPDATE snippets SET enabled = ?1, modified_at = ?2 WHERE uuid = ?3";
inline constexpr std::string_view kDelete = "DELETE FROM snippets WHERE uuid = ?1";
inline constexpr std::string_view kClearEmbedding = "UPDATE snippets SET embedding = NULL WHERE uuid = ?1";

#undef TAVRELO_SUMMARY_SELECT
#undef TAVRELO_SNIPPET_VALUES
#undef TAVRELO_SNIPPET_COLUMNS

}  // namespace tavrelo::database::snippet_sql
