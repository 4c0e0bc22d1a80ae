#include "clipboard/recommendations/recommendation_upsert.h"

#include <string>

namespace tavrelo::clipboard::recommendations {

namespace {

constexpr std::string_view kMultiRowHead =
    "INSERT INTO snippet_recommendations (cluster_hash, representative_text, occurrence_count, is_dismissed, "
    "created_at, last_seen_at) VALUES ";
constexpr std::string_view kMultiRowTail =
    " ON CONFLICT(cluster_hash) DO UPDATE SET occurrence_count = excluded.occurrence_count, last_seen_at = "
    "excluded.last_seen_at WHERE is_dismissed = 0";
constexpr std::string_view kSingleRow =
    "INSERT INTO snippet_recommendations (cluster_hash, representative_text, occurrence_count, is_dismissed, "
    "created_at, last_seen_at)\n"
    "                         VALUES (?1, ?2, ?3, 0, ?4, ?4)\n"
    "                         ON CONFLICT(cluster_hash) DO UPDATE SET\n"
    "                             occurrence_count = ?3,\n"
    "                             last_seen_at = ?4\n"
    "                         WHERE is_dismissed = 0";

std::string multi_row_sql(std::size_t rows) {
  std::string sql(kMultiRowHead);
  for (std::size_t k = 1; k <= rows; ++k) {
    const auto p = [k](std::size_t offset) { return "?" + std::to_string(4 * k - offset); };
    if (k > 1) sql += ", ";
    sql += "(" + p(3) + ", " + p(2) + ", " + p(1) + ", 0, " + p(0) + ", " + p(0) + ")";
  }
  sql += kMultiRowTail;
  return sql;
}

Status bind_row(database::Statement& statement, int first, const RecommendationRow& row,
                std::string_view now) {
  TAVRELO_TRY(statement.bind_text(first, row.cluster_hash));
  TAVRELO_TRY(statement.bind_text(first + 1, row.text));
  TAVRELO_TRY(statement.bind_int64(first + 2, row.count));
  return statement.bind_text(first + 3, now);
}

Status insert_chunks(database::Connection& connection, std::span<const RecommendationRow> rows,
                     std::string_view now) {
  std::size_t next = 0;
  if (rows.size() >= kRowsPerInsert) {
    TAVRELO_ASSIGN_OR_RETURN(auto chunk, connection.prepare(multi_row_sql(kRowsPerInsert)));
    for (; rows.size() - next >= kRowsPerInsert; next += kRowsPerInsert) {
      chunk.reset();
      for (std::size_t k = 0; k < kRowsPerInsert; ++k)
        TAVRELO_TRY(bind_row(chunk, static_cast<int>(4 * k + 1), rows[next + k], now));
      TAVRELO_TRY(chunk.run());
    }
  }
  if (next == rows.size()) return {};
  TAVRELO_ASSIGN_OR_RETURN(auto single, connection.prepare(kSingleRow));
  for (; next < rows.size(); ++next) {
    single.reset();
    TAVRELO_TRY(bind_row(single, 1, rows[next], now));
    TAVRELO_TRY(single.run());
  }
  return {};
}

}  // namespace

Status upsert_recommendations(database::Connection& connection, std::span<const RecommendationRow> rows,
                              std::string_view now) {
  return database::in_transaction(connection, [&] { return insert_chunks(connection, rows, now); });
}

}  // namespace tavrelo::clipboard::recommendations
