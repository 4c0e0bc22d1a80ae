#include "database/snippets/snippet_rows.h"

#include <array>
#include <atomic>
#include <string>
#include <string_view>

#include "utils/log.h"

namespace tavrelo::database {

namespace {

using snippets::Snippet;
using snippets::SnippetSummary;

constexpr std::string_view kLogTarget = "tavrelo_lib::database::snippets";

constexpr std::array<std::string_view, 23> kSnippetColumnNames{
    "uuid",        "name",         "keyword",      "snippet",       "description", "matching_mode",
    "case_sensitivity", "group_id", "enabled",     "created_at",    "modified_at", "last_used_at",
    "ai_generated", "image_data",  "content_type", "file_data",     "file_path",   "file_type",
    "app_whitelist", "app_blacklist", "hotkey",    "is_favorite",   "attachments"};

constexpr std::array<std::string_view, 21> kSummaryColumnNames{
    "uuid",        "name",         "keyword",      "snippet",      "description",   "matching_mode",
    "case_sensitivity", "group_id", "enabled",     "is_favorite",  "created_at",    "modified_at",
    "last_used_at", "ai_generated", "content_type", "file_path",   "file_type",     "app_whitelist",
    "app_blacklist", "hotkey",     "attachment_count"};

// Reads the columns of one row, failing on the first required column that holds NULL.
template <std::size_t N>
class RowReader {
 public:
  RowReader(const Statement& row, const std::array<std::string_view, N>& names) : row_(row), names_(names) {}

  Result<std::string> text(int column) const {
    if (row_.column_is_null(column)) return null_in(column);
    return row_.column_text(column);
  }
  std::optional<std::string> optional_text(int column) const { return row_.column_optional_text(column); }
  Result<bool> flag(int column) const {
    if (row_.column_is_null(column)) return null_in(column);
    return row_.column_int64(column) != 0;
  }

 private:
  Error null_in(int column) const {
    return Error("Invalid column type Null at index: " + std::to_string(column) +
                 ", name: " + std::string(names_[static_cast<std::size_t>(column)]));
  }

  const Statement& row_;
  const std::array<std::string_view, N>& names_;
};

std::uint32_t attachment_count_from(const Statement& row, int column) {
  const std::int64_t count = row.column_is_null(column) ? 0 : row.column_int64(column);
  if (count >= 0) return static_cast<std::uint32_t>(count);
  static std::atomic<bool> reported{false};
  if (!reported.exchange(true))
    log::warn(kLogTarget, "A snippet's attachments text is not valid JSON; it is listed without attachments");
  return 0;
}

Status bind_optional(Statement& statement, int index, const std::optional<std::string>& value) {
  return statement.bind_optional_text(index, value);
}

}  // namespace

Result<Snippet> snippet_from_row(const Statement& row) {
  const RowReader reader(row, kSnippetColumnNames);
  Snippet s;
  s.matching_mode = snippets::parse_matching_mode(row.column_text(5));
  s.case_sensitivity = snippets::parse_case_sensitivity(row.column_text(6));
  s.content_type = snippets::parse_content_type(row.column_text(14));
  TAVRELO_ASSIGN_OR_RETURN(s.uuid, reader.text(0));
  TAVRELO_ASSIGN_OR_RETURN(s.name, reader.text(1));
  TAVRELO_ASSIGN_OR_RETURN(s.keyword, reader.text(2));
  TAVRELO_ASSIGN_OR_RETURN(s.snippet, reader.text(3));
  TAVRELO_ASSIGN_OR_RETURN(s.description, reader.text(4));
  s.group_id = reader.optional_text(7);
  TAVRELO_ASSIGN_OR_RETURN(s.enabled, reader.flag(8));
  TAVRELO_ASSIGN_OR_RETURN(s.created_at, reader.text(9));
  TAVRELO_ASSIGN_OR_RETURN(s.modified_at, reader.text(10));
  s.last_used_at = reader.optional_text(11);
  TAVRELO_ASSIGN_OR_RETURN(s.ai_generated, reader.flag(12));
  s.image_data = reader.optional_text(13);
  s.file_data = reader.optional_text(15);
  s.file_path = reader.optional_text(16);
  s.file_type = reader.optional_text(17);
  s.app_whitelist = reader.optional_text(18);
  s.app_blacklist = reader.optional_text(19);
  s.hotkey = reader.optional_text(20);
  TAVRELO_ASSIGN_OR_RETURN(s.is_favorite, reader.flag(21));
  s.attachments = reader.optional_text(22);
  return s;
}

Result<SnippetSummary> summary_from_row(const Statement& row) {
  const RowReader reader(row, kSummaryColumnNames);
  SnippetSummary s;
  s.matching_mode = snippets::parse_matching_mode(row.column_text(5));
  s.case_sensitivity = snippets::parse_case_sensitivity(row.column_text(6));
  s.content_type = snippets::parse_content_type(row.column_text(14));
  s.attachment_count = attachment_count_from(row, 20);
  TAVRELO_ASSIGN_OR_RETURN(s.uuid, reader.text(0));
  TAVRELO_ASSIGN_OR_RETURN(s.name, reader.text(1));
  TAVRELO_ASSIGN_OR_RETURN(s.keyword, reader.text(2));
  TAVRELO_ASSIGN_OR_RETURN(s.snippet, reader.text(3));
  TAVRELO_ASSIGN_OR_RETURN(s.description, reader.text(4));
  s.group_id = reader.optional_text(7);
  TAVRELO_ASSIGN_OR_RETURN(s.enabled, reader.flag(8));
  TAVRELO_ASSIGN_OR_RETURN(s.is_favorite, reader.flag(9));
  TAVRELO_ASSIGN_OR_RETURN(s.created_at, reader.text(10));
  TAVRELO_ASSIGN_OR_RETURN(s.modified_at, reader.text(11));
  s.last_used_at = reader.optional_text(12);
  TAVRELO_ASSIGN_OR_RETURN(s.ai_generated, reader.flag(13));
  s.file_path = reader.optional_text(15);
  s.file_type = reader.optional_text(16);
  s.app_whitelist = reader.optional_text(17);
  s.app_blacklist = reader.optional_text(18);
  s.hotkey = reader.optional_text(19);
  return s;
}

Status bind_snippet_columns(Statement& st, const Snippet& s) {
  TAVRELO_TRY(st.bind_text(1, s.uuid));
  TAVRELO_TRY(st.bind_text(2, s.name));
  TAVRELO_TRY(st.bind_text(3, s.keyword));
  TAVRELO_TRY(st.bind_text(4, s.snippet));
  TAVRELO_TRY(st.bind_text(5, s.description));
  TAVRELO_TRY(st.bind_text(6, snippets::to_text(s.matching_mode)));
  TAVRELO_TRY(st.bind_text(7, snippets::to_text(s.case_sensitivity)));
  TAVRELO_TRY(bind_optional(st, 8, s.group_id));
  TAVRELO_TRY(st.bind_int64(9, s.enabled ? 1 : 0));
  TAVRELO_TRY(st.bind_text(10, s.created_at));
  TAVRELO_TRY(st.bind_text(11, s.modified_at));
  TAVRELO_TRY(bind_optional(st, 12, s.last_used_at));
  TAVRELO_TRY(st.bind_int64(13, s.ai_generated ? 1 : 0));
  TAVRELO_TRY(bind_optional(st, 14, s.image_data));
  TAVRELO_TRY(st.bind_text(15, snippets::to_text(s.content_type)));
  TAVRELO_TRY(bind_optional(st, 16, s.file_data));
  TAVRELO_TRY(bind_optional(st, 17, s.file_path));
  TAVRELO_TRY(bind_optional(st, 18, s.file_type));
  TAVRELO_TRY(bind_optional(st, 19, s.app_whitelist));
  TAVRELO_TRY(bind_optional(st, 20, s.app_blacklist));
  TAVRELO_TRY(bind_optional(st, 21, s.hotkey));
  TAVRELO_TRY(st.bind_int64(22, s.is_favorite ? 1 : 0));
  return bind_optional(st, 23, s.attachments);
}

Status bind_snippet_update(Statement& st, const Snippet& s) {
  TAVRELO_TRY(st.bind_text(1, s.name));
  TAVRELO_TRY(st.bind_text(2, s.keyword));
  TAVRELO_TRY(st.bind_text(3, s.snippet));
  TAVRELO_TRY(st.bind_text(4, s.description));
  TAVRELO_TRY(st.bind_text(5, snippets::to_text(s.matching_mode)));
  TAVRELO_TRY(st.bind_text(6, snippets::to_text(s.case_sensitivity)));
  TAVRELO_TRY(bind_optional(st, 7, s.group_id));
  TAVRELO_TRY(st.bind_int64(8, s.enabled ? 1 : 0));
  TAVRELO_TRY(st.bind_int64(9, s.is_favorite ? 1 : 0));
  TAVRELO_TRY(st.bind_text(10, s.modified_at));
  TAVRELO_TRY(bind_optional(st, 11, s.last_used_at));
  TAVRELO_TRY(st.bind_int64(12, s.ai_generated ? 1 : 0));
  TAVRELO_TRY(bind_optional(st, 13, s.image_data));
  TAVRELO_TRY(st.bind_text(14, snippets::to_text(s.content_type)));
  TAVRELO_TRY(bind_optional(st, 15, s.file_data));
  TAVRELO_TRY(bind_optional(st, 16, s.file_path));
  TAVRELO_TRY(bind_optional(st, 17, s.file_type));
  TAVRELO_TRY(bind_optional(st, 18, s.app_whitelist));
  TAVRELO_TRY(bind_optional(st, 19, s.app_blacklist));
  TAVRELO_TRY(bind_optional(st, 20, s.hotkey));
  TAVRELO_TRY(bind_optional(st, 21, s.attachments));
  return st.bind_text(22, s.uuid);
}

}  // namespace tavrelo::database
