#include "services/embeddings/snippet_records.h"

#include <array>
#include <string_view>

#include "database/shared_connection.h"

namespace tavrelo::embeddings {

namespace {

constexpr std::array<std::string_view, 23> kColumns{
    "uuid",          "name",         "keyword",     "snippet",     "description",  "matching_mode",
    "case_sensitivity", "group_id",  "enabled",     "is_favorite", "created_at",   "modified_at",
    "last_used_at",  "ai_generated", "image_data",  "content_type", "file_data",   "file_path",
    "file_type",     "app_whitelist", "app_blacklist", "hotkey",   "attachments"};

bool is_flag(std::string_view column) {
  return column == "enabled" || column == "is_favorite" || column == "ai_generated";
}

std::string select_sql() {
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < kColumns.size(); ++i) sql += (i ? ", " : "") + std::string(kColumns[i]);
  return sql + " FROM snippets ORDER BY is_favorite DESC, modified_at DESC";
}

Json column_value(database::Statement& statement, int index) {
  const auto column = kColumns[static_cast<std::size_t>(index)];
  if (statement.column_is_null(index)) return is_flag(column) ? Json(false) : Json(nullptr);
  if (is_flag(column)) return Json(statement.column_int64(index) != 0);
  return Json(statement.column_text(index));
}

}  // namespace

Result<std::vector<Json>> load_snippet_records() {
  return database::shared_connection().with_connection([](database::Connection& connection) -> Result<std::vector<Json>> {
    TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(select_sql()));
    std::vector<Json> records;
    while (true) {
      TAVRELO_ASSIGN_OR_RETURN(bool row, statement.step());
      if (!row) break;
      Json record = Json::object();
      for (std::size_t i = 0; i < kColumns.size(); ++i)
        record[std::string(kColumns[i])] = column_value(statement, static_cast<int>(i));
      records.push_back(std::move(record));
    }
    return records;
  });
}

}  // namespace tavrelo::embeddings
